#pragma once
// The final game-over panel (template "ui/game-over"): binds GameOverRules to the score line and
// the replay and home buttons; a choice sets the panel's animator trigger "Confirm" when it has one.
#include <optional>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/hud/game_over_rules.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class GameOverPanel : public eng::Component {
public:
    eng::Ref<eng::Text> score;
    eng::Ref<eng::Button> replay, home;

    void Bind(GameOverOps ops);
    void OnEnable() override;

private:
    std::optional<GameOverRules> rules_;
};

void RegisterGameOverReaders();
