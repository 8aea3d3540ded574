#pragma once
// The two panels that follow a lost play, on a canvas of their own above the play HUD: the
// revive offer (ReplayGame with its count and skip button) and the game-over panel with the
// play's score and its replay and home buttons. Both start hidden.
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class ReplayGame;
class TimeCountDown;
namespace eng {
class Button;
class Text;
}  // namespace eng

struct EndPanels {
    eng::GameObject* replayScreen = nullptr;
    ReplayGame* replay = nullptr;
    TimeCountDown* count = nullptr;
    eng::Button* skipButton = nullptr;
    eng::GameObject* gameOver = nullptr;
    eng::Text* gameOverScore = nullptr;
    eng::Button* replayButton = nullptr;
    eng::Button* homeButton = nullptr;
};

EndPanels MakeEndPanels();

// Fills the game-over panel's score line from the play when the panel is shown.
class GameOverPanel : public eng::Component {
public:
    eng::Ref<eng::Text> score;
    void OnEnable() override;
};
