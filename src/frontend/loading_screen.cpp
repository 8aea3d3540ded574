/*
 * Starts loading the target scene in the background and, frame by frame, turns the load's progress
 * into a bar width and a text. Build stores the target on the new component and Start reads it, so
 * the target has to be set before Start runs.
 */
#include "frontend/loading_screen.h"

#include <algorithm>

#include "core/game_constants.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "engine/ui/binding.h"
#include "engine/ui/rect_transform.h"

void LoadingScreen::Start() {
    loadOperation = eng::SceneManager::LoadSceneAsync(targetScene);
    if (!loadOperation) eng::LogError("LoadingScreen: the scene '" + targetScene + "' cannot load");
}

void LoadingScreen::Update() {
    // Without a load operation the progress counts as 0: the bar gets the width for 0, while
    // elapsed keeps growing and still feeds the text.
    const float p = loadOperation ? std::clamp(loadOperation->progress(), 0.0f, 1.0f) : 0.0f;
    if (eng::Image* image = fill.Get())
        if (auto* rt = image->gameObject().GetComponent<eng::RectTransform>())
            rt->SetSize(0, LoadingScreenRules::BarWidth(p));
    elapsed += eng::Time::deltaTime();
    eng::ui::SetText(percentText, LoadingScreenRules::Text(p, elapsed, GameConstants::LOADING_NETWORK_TIMEOUT_MS));
}

LoadingScreen* LoadingScreen::Build(std::string target) {
    // Without its template (its error logged) the game still goes on to the target, unseen.
    LoadingScreen* screen = eng::ui::InstantiateBinding<LoadingScreen>(kTemplate, nullptr);
    if (!screen) screen = eng::CreateObject("LoadingScreen")->AddComponent<LoadingScreen>();
    screen->targetScene = std::move(target);
    return screen;
}

void RegisterLoadingScreenReaders() {
    eng::ui::RegisterBinding<LoadingScreen>("LoadingScreen", {{"fill", &LoadingScreen::fill},
                                                               {"percentText", &LoadingScreen::percentText}});
}
