#include "frontend/scene_loading.h"

#include "core/string_utils.h"
#include "frontend/fake_progress.h"
#include "frontend/ui_build.h"

namespace {

eng::Routine HideAfterDelay(SceneLoading* overlay) {
    co_await eng::WaitRealSeconds(SceneLoading::kHideDelay);
    overlay->HidePanels();
}

}  // namespace

SceneLoading* SceneLoading::Instance() {
    if (SceneLoading* s = registered_.Get()) return s;
    eng::GameObject* made = MakeTemplate(nullptr);
    if (!made) return nullptr;
    eng::DontDestroyOnLoad(made);
    SceneLoading* s = made->GetComponent<SceneLoading>();
    if (s) s->HideLoading();
    return registered_ ? registered_.Get() : s;
}

eng::GameObject* SceneLoading::MakeTemplate(eng::GameObject* parent) {
    using eng::ui::Box;
    eng::GameObject* root = eng::CreateObject(kTemplate, parent);
    frontend_ui::ScreenCanvas(root, 1001);
    eng::GameObject* bgObj = eng::ui::Element(root, "bg", Box::Fill());
    eng::ui::AddImage(bgObj, {0.06f, 0.04f, 0.13f, 0.92f});
    eng::GameObject* contentObj = eng::ui::Element(root, "content", Box::Fill());
    eng::GameObject* textObj = eng::ui::Element(contentObj, "loadingText", Box::Centre({0, 0}, {400, 60}));
    auto* text = frontend_ui::Label(textObj, 34, {1, 1, 1, 1});
    auto* overlay = root->AddComponent<SceneLoading>();
    overlay->bg = bgObj->Self();
    overlay->content = contentObj->Self();
    overlay->loadingText = text->Self<eng::Text>();
    return root;
}

void SceneLoading::Awake() {
    if (!registered_) registered_ = Self<SceneLoading>();
}

void SceneLoading::Start() {
    ShowPercent();
}

void SceneLoading::Update() {
    percent = FakeProgress::Tick(percent);
    ShowPercent();
}

void SceneLoading::ShowPercent() {
    if (eng::Text* t = loadingText.Get()) t->text = StringUtils::ToText(percent) + percentSuffix;
}

void SceneLoading::StartLoading() {
    StopRoutine(hide_);
    hide_ = {};
    percent = 0;
    ShowPercent();
    ShowPanels();
}

void SceneLoading::EndLoading() {
    HideLoading();
}

void SceneLoading::HideLoading() {
    percent = 100;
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
    const eng::GameObject* g = bg.Get();
    return g && g->activeSelf();
}
