#pragma once
// The base of screens that leave their scene through it: LoadScene plays the confirmation
// sound, covers the screen, waits 1 s and loads the scene through the interstitial gate.
// Further calls are ignored while a change runs; a scene that cannot be loaded ends the
// change (the overlay is removed and LoadScene works again).
#include <string>

#include "engine/object/game_object.h"
#include "engine/time/routine.h"

class SceneController : public eng::Component {
public:
    static constexpr float kWaitSeconds = 1.0f;
    bool isChangingScene = false;

    void LoadScene(std::string scene);

protected:
    eng::Routine EnterSceneCor(std::string scene);
};
