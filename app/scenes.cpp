#include "scenes.h"

#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/platform/loading_overlay.h"
#include "frontend/alpha_loading.h"
#include "frontend/loading_screen.h"
#include "play/play_scene.h"

namespace {
// The scene the boot screen loads: "Main" once the menus exist, until then play.
const char* FirstScene() {
    return eng::SceneManager::HasScene("Main") ? "Main" : kPlaySceneName;
}
}  // namespace

void RegisterGameScenes() {
    eng::SetLoadingOverlayProvider([] { return AlphaLoading::Instance(); });
    eng::SceneManager::RegisterScene(kBootScene,
                                     [](eng::Scene&) { LoadingScreen::Build(FirstScene()); });
    RegisterPlayScene();
}
