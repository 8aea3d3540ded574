#pragma once
// The play scene "Game": its objects and their references, with a default stage (two singers,
// a tap area on the judge line, four lanes) until stage loading exists.
#include "engine/base/event.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"

class GameController;

inline constexpr const char* kPlaySceneName = "Game";

// Registers the builder of "Game" with the scene registry, and the readers of the templates the
// scene is made of; call after the Engine exists.
void RegisterPlayScene();
// The readers alone: the stage components and the HUD's screens.
void RegisterPlayReaders();
// Builds the scene's objects in the active scene (what the registered builder does) and returns
// its controller, once PlayBuilt has been raised with it.
GameController& BuildPlayScene();
// Raised with the controller of every play scene built, before it starts: whoever composes the
// program takes from it what it needs of each play (its result, why it cannot be played).
eng::Event<GameController&>& PlayBuilt();

// The default note templates and tap area.
eng::GameObject* MakeShortNote(eng::GameObject* parent);
eng::GameObject* MakeLongNote(eng::GameObject* parent);
eng::GameObject* MakeDefaultTapArea(eng::GameObject* parent);

// The layout of the default stage, in world units.
struct DefaultStageLayout {
    static constexpr float kLaneX[4] = {-2.4f, -0.8f, 0.8f, 2.4f};
    static constexpr float kSpawnY = 7.1f;  // 10 above the default judge line
    static constexpr float kEntryY = 5.5f;  // just above the top of the screen
    static constexpr float kMissY = -4.6f;  // below the judge line by more than a note
    static constexpr float kSingerX = 2.0f;
    // The camera size the layout is made for: a 9:16 screen.
    static constexpr float kCameraSize = 3.2f / 0.5625f;
};
