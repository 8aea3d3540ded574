/*
 * Builds the play scene in code: objects are created, given components, then wired together
 * through the handles on GameController. RegisterPlayScene puts BuildPlayScene behind the scene's
 * name, so a load of that scene builds a new set of objects. The note and tap-area makers are
 * stored on the controller as functions, not run during the build. The HUD and the PlayBuilt
 * listeners come last, when the controller's handles are filled.
 */
#include "play/session/play_scene.h"

#include "audio/music_controller.h"
#include "audio/music_player.h"
#include "audio/sound_components.h"
#include "core/game_constants.h"
#include "core/game_static.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "play/notes/box_base.h"
#include "play/stage/character.h"
#include "play/session/game_controller.h"
#include "play/hud/health_bar.h"
#include "play/stage/map_data.h"
#include "play/hud/play_hud.h"
#include "play/stage/stage_components.h"

namespace {

eng::SpriteRenderer* Renderer(const char* name, eng::GameObject* parent) {
    return eng::CreateObject(name, parent)->AddComponent<eng::SpriteRenderer>();
}

eng::GameObject* At(const char* name, eng::GameObject* parent, eng::Vec3 position) {
    eng::GameObject* g = eng::CreateObject(name, parent);
    g->transform().SetLocalPosition(position);
    return g;
}

}  // namespace

eng::GameObject* MakeShortNote(eng::GameObject* parent) {
    eng::GameObject* note = eng::CreateObject("BoxSquare", parent);
    BoxBase* box = note->AddComponent<BoxBase>();
    box->icon = Renderer("icon", note)->Self<eng::SpriteRenderer>();
    return note;
}

// Has two bodies, lineObj and cloneLineObj, each with its own end sprite as a child, so an end is
// placed relative to its body.
eng::GameObject* MakeLongNote(eng::GameObject* parent) {
    eng::GameObject* note = eng::CreateObject("BoxSquareLong", parent);
    BoxBase* box = note->AddComponent<BoxBase>();
    box->icon = Renderer("icon", note)->Self<eng::SpriteRenderer>();
    eng::GameObject* body = eng::CreateObject("lineObj", note);
    box->lineObj = body->Self();
    box->line = body->AddComponent<eng::SpriteRenderer>()->Self<eng::SpriteRenderer>();
    box->lineEnd = Renderer("lineEnd", body)->Self<eng::SpriteRenderer>();
    eng::GameObject* held = eng::CreateObject("cloneLineObj", note);
    box->cloneLineObj = held->Self();
    box->lineClone = held->AddComponent<eng::SpriteRenderer>()->Self<eng::SpriteRenderer>();
    box->lineCloneEnd = Renderer("lineCloneEnd", held)->Self<eng::SpriteRenderer>();
    // A new long note starts with this second body off and lineObj on.
    held->SetActive(false);
    return note;
}

// Uses the same kLaneX table as the spawn anchors in BuildPlayScene, so tap points and notes share
// their x. The children are made in lane order, 0 to 3.
eng::GameObject* MakeDefaultTapArea(eng::GameObject* parent) {
    eng::GameObject* tap = eng::CreateObject("TapArea", parent);
    for (int lane = 0; lane < 4; ++lane)
        At("lane", tap, {DefaultStageLayout::kLaneX[lane], 0.0f, 0.0f});
    return tap;
}

// The static is made on the first call, so code may subscribe before any play exists. One event
// serves every play, so it outlives a scene reload.
eng::Event<GameController&>& PlayBuilt() {
    static eng::Event<GameController&> built;
    return built;
}

// The result refers to a component of a scene object, so it must not be kept beyond that object's
// life.
GameController& BuildPlayScene() {
    using L = DefaultStageLayout;

    GameStatic* holder = eng::CreateObject("GameStatic")->AddComponent<GameStatic>();
    // PlayMotion::OnApplicationPause ignores the window leaving the foreground unless this screen
    // is set.
    holder->currentScreen = ScreenKind::GAME_SCREEN;

    eng::GameObject* camObj = At("Main Camera", nullptr, {0.0f, 0.0f, -10.0f});
    eng::Camera* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographicSize = L::kCameraSize;

    // Made before the note container, so the notes check their lines after the frame's scroll.
    eng::GameObject* controllerObj = eng::CreateObject("GameController");
    GameController* gc = controllerObj->AddComponent<GameController>();

    eng::GameObject* music = eng::CreateObject("Music");
    MusicPlayer* player = music->AddComponent<MusicPlayer>();
    MusicController* clock = music->AddComponent<MusicController>();
    // SongPlayFailure and changeGameSpeed reach the player through the clock, not by a handle of
    // their own.
    clock->musicPlayer = player->Self<MusicPlayer>();

    eng::GameObject* background = eng::CreateObject("Background");
    eng::GameObject* stageObj = eng::CreateObject("Stage", background);
    MapData* stage = stageObj->AddComponent<MapData>();
    // The two singers mirror each other about the stage's centre: x is kSingerX here and -kSingerX
    // for the opponent.
    Character* my = At("Player", stageObj, {L::kSingerX, 0.0f, 0.0f})->AddComponent<Character>();
    Character* op = At("Opponent", stageObj, {-L::kSingerX, 0.0f, 0.0f})->AddComponent<Character>();
    stage->myPlayer = my->Self<Character>();
    stage->opPlayer = op->Self<Character>();

    eng::GameObject* lines = eng::CreateObject("Lines");
    eng::GameObject* top = At("topTransform", lines, {0.0f, L::kEntryY, 0.0f});
    eng::GameObject* miss = At("bottom1Transform", lines, {0.0f, L::kMissY, 0.0f});
    eng::GameObject* lanes = eng::CreateObject("Lanes");
    // The push order makes the index in defaulBoxPos the lane number: entry 2 stands at kLaneX[2].
    for (int lane = 0; lane < 4; ++lane)
        gc->defaulBoxPos.push_back(At("lane", lanes, {L::kLaneX[lane], L::kSpawnY, 0.0f})->Self());

    eng::GameObject* container = eng::CreateObject("boxsContainer");
    HealthBar* health = eng::CreateObject("HealthBar")->AddComponent<HealthBar>();

    // Play code tests such handles and quietly returns when they are empty: without
    // musicController, startGame(1) never reaches its countdown. A forgotten assignment can
    // therefore show as a play that does not start, not as a crash.
    gc->musicController = clock->Self<MusicController>();
    gc->mapData = stage->Self<MapData>();
    gc->mainCamera = cam->Self<eng::Camera>();
    gc->background = background->Self();
    gc->boxsContainer = container->Self();
    gc->topTransform = top->Self();
    gc->bottom1Transform = miss->Self();
    gc->gDefaultTapArea = MakeDefaultTapArea;
    gc->boxSquarePrefab = MakeShortNote;
    gc->boxSquareLongPrefab = MakeLongNote;
    gc->healthBar = health->Self<HealthBar>();
    holder->gameController = gc->Self<eng::Component>();
    BuildPlayHud(*gc);
    // Raised after the HUD is built, so listeners get a controller with its handles set.
    PlayBuilt().Raise(*gc);
    return *gc;
}

void RegisterPlayReaders() {
    RegisterStageComponents();
    RegisterSoundComponentReaders();
    RegisterPlayHudReaders();
}

void RegisterPlayScene() {
    RegisterPlayReaders();
    // PlayFlow loads by the same kPlaySceneName, so a next, previous, replayed or reloaded song
    // arrives here.
    eng::SceneManager::RegisterScene(kPlaySceneName, [](eng::Scene&) { BuildPlayScene(); });
}
