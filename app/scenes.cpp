#include "scenes.h"

#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "play/play_scene.h"

void RegisterGameScenes() {
    // Boot: for now an empty placeholder; its loading screen will load "Main" in the background.
    eng::SceneManager::RegisterScene(kBootScene, [](eng::Scene&) { eng::CreateObject("Boot"); });
    RegisterPlayScene();
}
