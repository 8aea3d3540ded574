#include "frontend/alpha_loading.h"

#include <algorithm>

#include "core/string_utils.h"
#include "engine/time/time.h"
#include "frontend/fake_progress.h"
#include "frontend/ui_build.h"

namespace {

eng::Routine DestroyAfterDelay(eng::GameObject* object, float seconds) {
    co_await eng::WaitRealSeconds(seconds);
    eng::Destroy(object);
}

}  // namespace

AlphaLoading* AlphaLoading::Instance() {
    if (AlphaLoading* a = registered_.Get()) return a;
    eng::GameObject* made = MakeTemplate(nullptr);
    if (!made) return nullptr;
    eng::DontDestroyOnLoad(made);
    return registered_.Get();
}

eng::GameObject* AlphaLoading::MakeTemplate(eng::GameObject* parent) {
    using eng::ui::Box;
    eng::GameObject* root = eng::CreateObject(kTemplate, parent);
    frontend_ui::ScreenCanvas(root, 1000);
    frontend_ui::LoadingLook look = frontend_ui::BuildLoadingLook(root, 1.0f, 420.0f);
    // Added last, so its Awake sees the finished tree.
    auto* overlay = root->AddComponent<AlphaLoading>();
    overlay->bg = look.backdrop->Self<eng::Image>();
    overlay->loadingText = look.text->Self<eng::Text>();
    overlay->fill = look.fill->Self<eng::Image>();
    look.backdrop = look.fill = nullptr;  // kept by reference only
    look.text = nullptr;
    overlay->look = std::move(look);
    overlay->look.SetAlpha(0.0f);
    overlay->maxTimeDestroy = kTemplateTimeLimit;
    return root;
}

void AlphaLoading::Awake() {
    if (registered_ && registered_.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    registered_ = Self<AlphaLoading>();
}

void AlphaLoading::Start() {
    ResetLoading();
}

void AlphaLoading::Update() {
    TickFakeProgress(eng::Time::unscaledDeltaTime());
}

float AlphaLoading::alpha() const {
    const eng::Image* image = bg.Get();
    return image ? image->color.a : 0.0f;
}

void AlphaLoading::SetAlpha(float a) {
    // The whole screen fades as one: its words and bar with its backdrop.
    if (look.faded.empty()) {
        if (eng::Image* image = bg.Get()) image->color.a = a;
        return;
    }
    look.SetAlpha(a);
}

void AlphaLoading::FadeTo(float a) {
    fade_.Kill();
    fade_ = eng::Tween::To<float>([this] { return alpha(); }, [this](float v) { SetAlpha(v); }, a,
                                  kFadeSeconds, this)
                .SetUpdate(true);
}

void AlphaLoading::ShowPercent() {
    if (eng::Text* t = loadingText.Get()) t->text = StringUtils::ToText(percent) + percentSuffix;
    if (eng::Image* bar = fill.Get())
        if (auto* rt = bar->gameObject().GetComponent<eng::RectTransform>())
            rt->SetSize(0, look.fillMaxWidth * static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f);
}

void AlphaLoading::StartLoading() {
    // A dismissal in progress is called off: the overlay stays and fades in again.
    StopRoutine(destroy_);
    destroy_ = {};
    timedOut_ = false;
    realProgress_ = false;
    fade_.Kill();
    ResetLoading();
    FadeTo(1.0f);
}

void AlphaLoading::EndLoading() {
    FadeOutAndDestroy();
}

void AlphaLoading::ShowCustomLoadingText(std::string_view text) {
    isCustomText = true;
    if (eng::Text* t = loadingText.Get()) t->text = std::string(text);
}

void AlphaLoading::ShowProgress(float share, std::string_view text) {
    realProgress_ = true;
    percent = static_cast<int>(std::clamp(share, 0.0f, 1.0f) * 100.0f);
    ShowPercent();
    ShowCustomLoadingText(text);
}

void AlphaLoading::ResetLoading() {
    if (!isCustomText) ShowPercent();
    elapsed = 0;
    SetAlpha(0.0f);
}

void AlphaLoading::FadeOutAndDestroy() {
    FadeTo(0.0f);
    percent = 100;
    StopRoutine(destroy_);
    destroy_ = StartRoutine(DestroyAfterDelay(&gameObject(), kDestroyDelay));
}

void AlphaLoading::TickFakeProgress(float dt) {
    if (!realProgress_) percent = FakeProgress::Tick(percent);
    if (!isCustomText) ShowPercent();
    elapsed += dt;
    if (elapsed > static_cast<float>(maxTimeDestroy) && !timedOut_) {
        timedOut_ = true;
        EndLoading();
    }
}
