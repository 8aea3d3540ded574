/*
 * Fades the loading overlay as a whole and copies the figures of progress_ onto its text and bar.
 * Awake registers the first instance, and MakeTemplate then has it record its parts before any
 * fade. StartLoading restarts the progress and fades in, Update advances it, and EndLoading,
 * called from outside or when a tick reports the time is up, fades out and schedules the
 * destruction.
 */
#include "frontend/alpha_loading.h"

#include "engine/time/time.h"
#include "engine/ui/binding.h"
#include "engine/ui/rect_transform.h"
#include "frontend/fake_progress.h"

namespace {

eng::Routine DestroyAfterDelay(eng::GameObject* object, float seconds) {
    co_await eng::WaitRealSeconds(seconds);
    eng::Destroy(object);
}

}  // namespace

AlphaLoading::AlphaLoading() : progress_(FakeProgress::Tick, kTemplateTimeLimit) {}

AlphaLoading* AlphaLoading::Instance() {
    if (AlphaLoading* a = registered_.Get()) return a;
    eng::GameObject* made = MakeTemplate(nullptr);
    if (!made) return nullptr;
    eng::DontDestroyOnLoad(made);
    // Awake of the new overlay has filled registered_ by now if the template carries the
    // component; otherwise this is null.
    return registered_.Get();
}

eng::GameObject* AlphaLoading::MakeTemplate(eng::GameObject* parent) {
    eng::GameObject* root = eng::ui::InstantiateScreen(kTemplate, parent);
    // Only the registered overlay takes its parts; a second copy is removed by OnEnable.
    if (AlphaLoading* made = root ? root->GetComponent<AlphaLoading>() : nullptr; made && made == registered_.Get())
        made->TakeParts();
    return root;
}

void AlphaLoading::Awake() {
    if (!registered_) registered_ = Self<AlphaLoading>();
}

void AlphaLoading::OnEnable() {
    // Once its template is made: a second overlay goes at once.
    if (registered_.Get() != this) eng::Destroy(&gameObject());
}

// Must run while the colours still hold the template's own alphas, since SetAlpha overwrites them.
// A part with alpha 0.8 shows 0.4 at half fade.
void AlphaLoading::TakeParts() {
    faded_.clear();
    for (eng::Image* i : gameObject().GetComponentsInChildren<eng::Image>(true))
        faded_.push_back({i->Self<eng::Image>(), {}, i->color.a});
    for (eng::Text* t : gameObject().GetComponentsInChildren<eng::Text>(true))
        faded_.push_back({{}, t->Self<eng::Text>(), t->color.a});
    if (eng::Image* bar = fill.Get()) {
        const auto* rt = bar->gameObject().GetComponent<eng::RectTransform>();
        const auto* track = bar->gameObject().parent() ? bar->gameObject().parent()->GetComponent<eng::RectTransform>()
                                                        : nullptr;
        // A track 400 wide with the fill inset by 10 leaves 380 for a full bar.
        if (rt && track) fillMaxWidth_ = track->sizeDelta.x - 2 * rt->anchoredPosition.x;
    }
    SetAlpha(0.0f);
}

void AlphaLoading::Start() {
    ResetLoading();
}

void AlphaLoading::Update() {
    TickFakeProgress(eng::Time::unscaledDeltaTime());
}

// Reads the fade back from the backdrop's colour, which equals the share given to SetAlpha when
// the backdrop's own alpha is 1.
float AlphaLoading::alpha() const {
    const eng::Image* image = bg.Get();
    return image ? image->color.a : 0.0f;
}

void AlphaLoading::SetAlpha(float a) {
    for (const Faded& f : faded_) {
        if (eng::Image* i = f.image.Get()) i->color.a = f.alpha * a;
        if (eng::Text* t = f.text.Get()) t->color.a = f.alpha * a;
    }
}

void AlphaLoading::FadeTo(float a) {
    // Two running fades would both write the alphas each frame, so the old one goes first.
    fade_.Kill();
    fade_ = eng::Tween::To<float>([this] { return alpha(); }, [this](float v) { SetAlpha(v); }, a,
                                  kFadeSeconds, this)
                .SetUpdate(true);
}

void AlphaLoading::Apply() {
    eng::ui::SetText(loadingText, progress_.text());
    if (eng::Image* bar = fill.Get())
        if (auto* rt = bar->gameObject().GetComponent<eng::RectTransform>())
            rt->SetSize(0, fillMaxWidth_ * progress_.barShare());
}

void AlphaLoading::StartLoading() {
    // A dismissal in progress is called off: the overlay stays and fades in again.
    StopRoutine(destroy_);
    destroy_ = {};
    fade_.Kill();
    progress_.Start();
    Apply();
    // FadeTo starts from the current alpha, so this makes the fade climb from 0 even if the
    // overlay was half visible.
    SetAlpha(0.0f);
    FadeTo(1.0f);
}

void AlphaLoading::EndLoading() {
    FadeOutAndDestroy();
}

void AlphaLoading::ShowCustomLoadingText(std::string_view text) {
    progress_.ShowText(text);
    Apply();
}

void AlphaLoading::ShowProgress(float share, std::string_view text) {
    progress_.ShowProgress(share, text);
    Apply();
}

void AlphaLoading::ResetLoading() {
    progress_.Reset();
    Apply();
    SetAlpha(0.0f);
}

void AlphaLoading::FadeOutAndDestroy() {
    FadeTo(0.0f);
    progress_.End();
    // A repeated dismissal replaces the pending wait, so the delay counts from the latest call. It
    // is as long as the fade, which lets the overlay vanish before it is destroyed.
    StopRoutine(destroy_);
    destroy_ = StartRoutine(DestroyAfterDelay(&gameObject(), kDestroyDelay));
}

void AlphaLoading::TickFakeProgress(float dt) {
    const bool overdue = progress_.Tick(dt);
    // Applied before the dismissal so that the last figures are the ones seen fading out.
    Apply();
    if (overdue) EndLoading();
}

void RegisterAlphaLoadingReaders() {
    eng::ui::RegisterBinding<AlphaLoading>("AlphaLoading", {{"bg", &AlphaLoading::bg},
                                                             {"loadingText", &AlphaLoading::loadingText},
                                                             {"fill", &AlphaLoading::fill}});
}
