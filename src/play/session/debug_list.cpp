/*
 * Hides the test objects and registers two console commands. Their callbacks capture nothing and
 * call static methods, so they don't depend on this object staying alive.
 */
#include "play/session/debug_list.h"

#include <string>

#include "catalogue/level_controller.h"
#include "core/game_static.h"
#include "engine/platform/debug_console.h"
#include "play/session/game_controller.h"
#include "play/stage/map_data.h"

void DebugList::Start() {
    for (const auto& object : testObjects)
        if (eng::GameObject* o = object.Get()) o->SetActive(false);
    eng::DebugConsole::RegisterInt("kc", "Khong chet", [](int value) { NotDie(value); });
    eng::DebugConsole::RegisterText("sc", "Swap Character", [](const std::string&) { SwapCharacter(); });
}

void DebugList::NotDie(int value) { GameController::notDie = value >= 0; }

void DebugList::SwapCharacter() {
    if (LevelController* levels = LevelController::ins.Get()) levels->isSwapCharacter = !levels->isSwapCharacter;
    GameStatic* holder = GameStatic::ins.Get();
    // The cast gives null when no controller is set or it is of another class; then only the level
    // controller's flag is flipped.
    auto* game = holder ? dynamic_cast<GameController*>(holder->gameController.Get()) : nullptr;
    if (MapData* stage = game ? game->mapData.Get() : nullptr) stage->SwapCharacter();
}
