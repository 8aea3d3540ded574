#pragma once
// The one interstitial rule of every scene a menu or a play opens (scene changes, the result
// screen, a play's next, previous, replay and home, the custom-song flow): below `TPGSCSA` game
// starts the target loads at once; from there on the advert control is asked for an
// interstitial, and the target loads when none was shown or the shown one closes, or, should it
// never close, once kTimeLimit seconds of real time passed. On every path the target loads
// exactly once. It sits below play and the menus, which both pass through it.
//
//   owner->StartRoutine(InterstitialGate::Pass(owner->Self(), [] { eng::SceneManager::LoadScene("Game"); }));
#include <functional>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/routine.h"

struct InterstitialGate {
    // The loading overlay's time limit: the screen is uncovered then, so the target comes too.
    static constexpr float kTimeLimit = 30.0f;

    // Whether the game-start count asks for an advert now.
    static bool WantsAdvert();
    // The routine to start on `owner`; `load` is not run once the owner is gone. isMain picks
    // the advert control's interval pair: true for the play session, false for the menus.
    static eng::Routine Pass(eng::Ref<eng::Component> owner, std::function<void()> load,
                             bool isMain = false);
};
