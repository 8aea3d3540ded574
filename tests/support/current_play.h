#pragma once
// The controller of the play scene loaded now; none outside play.
#include "engine/object/game_object.h"
#include "play/session/game_controller.h"

namespace play_test {

inline GameController* CurrentPlay() { return eng::FindFirstObjectByType<GameController>(); }

}  // namespace play_test
