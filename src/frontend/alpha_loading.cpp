#include "frontend/alpha_loading.h"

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
    eng::GameObject* bgObj = eng::ui::Element(root, "bg", Box::Fill());
    auto* image = eng::ui::AddImage(bgObj, {0.06f, 0.04f, 0.13f, 0.0f});
    eng::GameObject* textObj =
        eng::ui::Element(root, "loadingText", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {400, 60}});
    auto* text = frontend_ui::Label(textObj, 30, {1, 1, 1, 1});
    // Added last, so its Awake sees the finished tree.
    auto* overlay = root->AddComponent<AlphaLoading>();
    overlay->bg = image->Self<eng::Image>();
    overlay->loadingText = text->Self<eng::Text>();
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
    if (eng::Image* image = bg.Get()) image->color.a = a;
}

void AlphaLoading::FadeTo(float a) {
    fade_.Kill();
    fade_ = eng::Tween::To<float>([this] { return alpha(); }, [this](float v) { SetAlpha(v); }, a,
                                  kFadeSeconds, this)
                .SetUpdate(true);
}

void AlphaLoading::ShowPercent() {
    if (eng::Text* t = loadingText.Get()) t->text = StringUtils::ToText(percent) + percentSuffix;
}

void AlphaLoading::StartLoading() {
    // A dismissal in progress is called off: the overlay stays and fades in again.
    StopRoutine(destroy_);
    destroy_ = {};
    timedOut_ = false;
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
    percent = FakeProgress::Tick(percent);
    if (!isCustomText) ShowPercent();
    elapsed += dt;
    if (elapsed > static_cast<float>(maxTimeDestroy) && !timedOut_) {
        timedOut_ = true;
        EndLoading();
    }
}
