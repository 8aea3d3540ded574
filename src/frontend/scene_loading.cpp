/*
 * Keeps one loading overlay across scenes and drives its percent text and panels. Instance() finds
 * or makes it, StartLoading() restarts the progress and shows the panels, and EndLoading() ends
 * the progress and hides them after a short wait. Update() ticks the progress and rewrites the
 * figure each frame.
 */
#include "frontend/scene_loading.h"

#include "engine/ui/binding.h"
#include "frontend/fake_progress.h"

namespace {

eng::Routine HideAfterDelay(SceneLoading* overlay) {
    co_await eng::WaitRealSeconds(SceneLoading::kHideDelay);
    overlay->HidePanels();
}

}  // namespace

SceneLoading::SceneLoading() : progress_(FakeProgress::Tick) {}

SceneLoading* SceneLoading::Instance() {
    if (SceneLoading* s = registered_.Get()) return s;
    SceneLoading* s = eng::ui::InstantiateBinding<SceneLoading>(kTemplate, nullptr);
    if (!s) return nullptr;
    eng::DontDestroyOnLoad(&s->gameObject());
    s->HideLoading();
    // Takes the overlay that Awake() registered, or the new one when nothing is registered yet.
    return registered_ ? registered_.Get() : s;
}

void SceneLoading::Awake() {
    if (!registered_) registered_ = Self<SceneLoading>();
}

void SceneLoading::Start() {
    ShowPercent();
}

void SceneLoading::Update() {
    progress_.Tick(0);
    ShowPercent();
}

void SceneLoading::ShowPercent() {
    eng::ui::SetText(loadingText, progress_.text());
}

void SceneLoading::StartLoading() {
    // A hide still waiting from the last loading would switch the panels off within 0.2 s of this
    // start, so it is stopped first.
    StopRoutine(hide_);
    hide_ = {};
    progress_.Restart(0);
    ShowPercent();
    ShowPanels();
}

void SceneLoading::EndLoading() {
    HideLoading();
}

void SceneLoading::HideLoading() {
    progress_.End();
    StopRoutine(hide_);
    hide_ = StartRoutine(HideAfterDelay(this));
}

void SceneLoading::ShowPanels() {
    if (eng::GameObject* g = bg.Get()) g->SetActive(true);
    if (eng::GameObject* g = content.Get()) g->SetActive(true);
}

void SceneLoading::HidePanels() {
    if (eng::GameObject* g = bg.Get()) g->SetActive(false);
    if (eng::GameObject* g = content.Get()) g->SetActive(false);
}

bool SceneLoading::panelsShown() const {
    // The backdrop alone decides; without one the answer is false.
    const eng::GameObject* g = bg.Get();
    return g && g->activeSelf();
}

void RegisterSceneLoadingReaders() {
    eng::ui::RegisterBinding<SceneLoading>("SceneLoading", {{"bg", &SceneLoading::bg},
                                                             {"content", &SceneLoading::content},
                                                             {"loadingText", &SceneLoading::loadingText}});
}
