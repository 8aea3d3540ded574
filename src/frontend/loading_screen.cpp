#include "frontend/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "core/game_constants.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "frontend/ui_build.h"

float LoadingScreenRules::BarWidth(float p) {
    return kFillMinWidth + p * (kFillMaxWidth - kFillMinWidth);
}

std::string LoadingScreenRules::Text(float p, float elapsed, int waitingMs) {
    if (p > 0.5f && elapsed > kNoticeAfter) {
        const float left = std::ceil(static_cast<float>(waitingMs / 1000) - elapsed);
        return kNotice + StringUtils::ToText(std::max(0, static_cast<int>(left))) + "s";
    }
    return StringUtils::ToText(static_cast<int>(p * 100)) + "%";
}

void LoadingScreen::Start() {
    loadOperation = eng::SceneManager::LoadSceneAsync(targetScene);
    if (!loadOperation) eng::LogError("LoadingScreen: the scene '" + targetScene + "' cannot load");
}

void LoadingScreen::Update() {
    const float p = loadOperation ? std::clamp(loadOperation->progress(), 0.0f, 1.0f) : 0.0f;
    if (eng::Image* image = fill.Get())
        if (auto* rt = image->gameObject().GetComponent<eng::RectTransform>())
            rt->SetSize(0, fillMinWidth + p * (fillMaxWidth - fillMinWidth));
    elapsed += eng::Time::deltaTime();
    if (eng::Text* t = percentText.Get())
        t->text = LoadingScreenRules::Text(p, elapsed, GameConstants::LOADING_NETWORK_TIMEOUT_MS);
}

LoadingScreen* LoadingScreen::Build(std::string target) {
    eng::GameObject* root = eng::CreateObject("LoadingScreen");
    // Laid out for a 720 × 1280 screen: the bar's widths are in these units.
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;

    // The look of every loading screen, laid out for 540 units wide: scaled to these 720; the
    // bar holds the fill at its widest.
    const frontend_ui::LoadingLook look =
        frontend_ui::BuildLoadingLook(root, 720.0f / 540.0f, LoadingScreenRules::kFillMaxWidth + 16);
    if (auto* rt = look.fill->gameObject().GetComponent<eng::RectTransform>())
        rt->SetSize(0, LoadingScreenRules::kFillMinWidth);

    auto* screen = root->AddComponent<LoadingScreen>();
    screen->targetScene = std::move(target);
    screen->fill = look.fill->Self<eng::Image>();
    screen->percentText = look.text->Self<eng::Text>();
    return screen;
}
