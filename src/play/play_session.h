#pragma once
// The play session as stage and cut-scene components reach it: through the player-data
// holder's controller reference. None outside play (a menu, a test scene, after the scene).
#include "core/game_static.h"
#include "play/game_controller.h"

inline GameController* PlaySessionController() {
    GameStatic* holder = GameStatic::ins.Get();
    return holder ? dynamic_cast<GameController*>(holder->gameController.Get()) : nullptr;
}
