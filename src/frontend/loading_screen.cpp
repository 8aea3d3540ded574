#include "frontend/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "core/game_constants.h"
#include "core/string_utils.h"
#include "engine/platform/log.h"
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
    using eng::ui::Box;
    using eng::ui::Element;
    eng::GameObject* root = eng::CreateObject("LoadingScreen");
    // Laid out for a 720 × 1280 screen: the bar's widths are in these units.
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;

    eng::ui::AddImage(Element(root, "Background", Box::Fill()), {0.07f, 0.05f, 0.16f, 1});
    eng::GameObject* band = Element(root, "Band", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 120}, {0, 220}});
    eng::ui::AddImage(band, {0.35f, 0.12f, 0.45f, 0.55f});
    frontend_ui::Label(band, 64, {1, 0.86f, 0.35f, 1})->text = "FOUR LANES";

    // The bar: a dark track with the fill growing from its left end.
    eng::GameObject* track = Element(root, "Track", Box::Centre({0, -220}, {650, 44}));
    eng::ui::AddImage(track, {0.02f, 0.02f, 0.05f, 1});
    eng::GameObject* fillObj = Element(
        track, "Fill", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {LoadingScreenRules::kFillMinWidth, 28}});
    auto* fill = eng::ui::AddImage(fillObj, {0.25f, 0.85f, 0.4f, 1});
    eng::GameObject* textObj = Element(root, "Percent", Box::Centre({0, -290}, {700, 60}));
    auto* text = frontend_ui::Label(textObj, 30, {1, 1, 1, 1});

    auto* screen = root->AddComponent<LoadingScreen>();
    screen->targetScene = std::move(target);
    screen->fill = fill->Self<eng::Image>();
    screen->percentText = text->Self<eng::Text>();
    return screen;
}
