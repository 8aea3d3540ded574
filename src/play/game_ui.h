#pragma once
// The play screen's HUD, as the session drives it: the visible countdown, the cut-scene and
// play items, the score line and the end screens. The panels and texts come with the HUD's
// art; until then these keep only the tap area's visibility and log what they would show.
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class GameUI : public eng::Component {
public:
    eng::Ref<eng::GameObject> tTapArea;  // the session's tap area, shown with the play items

    void UpdateScoreInfo();
    void StartGameCount();
    void StartAnimation();
    void EndAnimation();
    void ShowResultScreen();
    void ShowReplayScreen();

    // -- the revive offer (ReplayGame, replay_game.h), shown by ShowReplayScreen --
    eng::Ref<eng::GameObject> gReplayScreen;
    // --

    int startGameCountCalls = 0;
    bool resultScreenShown = false;
    bool replayScreenShown = false;
};
