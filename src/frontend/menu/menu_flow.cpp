/*
 * Builds menu scenes over services that outlive them. The program installs two functions, one that
 * sets up the services and one that takes dropped files; both are kept in statics and may be
 * absent. A registered scene, when built, runs the first, then the screen's own builder, and adds
 * a component that passes dropped files to the second.
 */
#include "frontend/menu/menu_flow.h"

#include "audio/sound_manager.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/ui/binding.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "frontend/toast.h"
#include "frontend/ui_components.h"
#include "engine/input/input.h"

namespace {

// Returns a reference, so the setter assigns to the same function object that the component calls.
std::function<void(const std::filesystem::path&)>& FileDrop() {
    static std::function<void(const std::filesystem::path&)> onDrop;
    return onDrop;
}

// Hands the last file dropped onto the window in a frame to the installed handler: one file
// is played at a time.
class MenuFileDrop : public eng::Component {
public:
    void Update() override {
        const auto& dropped = eng::Input::droppedFiles();
        // With a.ogg and b.ogg dropped in one frame, the handler gets b.ogg alone.
        if (!dropped.empty() && FileDrop()) FileDrop()(std::filesystem::path(dropped.back()));
    }
};

std::function<void()>& ServicesSetUp() {
    static std::function<void()> setUp;
    return setUp;
}

}  // namespace

void SetMenuServicesSetUp(std::function<void()> setUp) { ServicesSetUp() = std::move(setUp); }

void SetMenuFileDrop(std::function<void(const std::filesystem::path&)> onDrop) {
    FileDrop() = std::move(onDrop);
}

void EnsureMenuServices() {
    // Runs for each menu scene built, so the installed function must cope with being called again.
    if (ServicesSetUp()) ServicesSetUp()();
}

eng::GameObject* BuildMenuScreen(std::string_view templatePath) {
    std::string error;
    if (eng::GameObject* root = eng::ui::InstantiateScreen(templatePath, nullptr, &error)) return root;
    // Shown in its place, so a broken template is not a blank window.
    ShowScreenError("ScreenError", "This screen cannot be shown", error);
    return nullptr;
}

void ShowScreenError(std::string rootName, std::string_view heading, std::string_view why) {
    eng::GameObject* root = eng::CreateObject(std::move(rootName));
    root->AddComponent<eng::Canvas>()->referenceResolution = {540, 960};
    eng::GameObject* box = eng::ui::Element(root, "Message", eng::ui::Box::Fill(20));
    const std::string words = std::string(heading) + ":\n" + std::string(why);
    // Rich text is off so that tags inside an error message show as written.
    eng::ui::AddLabel(box, words, 20, {1, 0.6f, 0.6f, 1})->richText = false;
}

void RegisterMenuScene(std::string scene, std::function<void()> build) {
    // The scene can be built more than once, so the builder keeps its own copy of build. Services
    // and readers come first because the screen's template and Bind may need them.
    eng::SceneManager::RegisterScene(std::move(scene), [build](eng::Scene&) {
        EnsureMenuServices();
        RegisterFrontendUiComponents();
        if (build) build();
        eng::CreateObject("FileDrop")->AddComponent<MenuFileDrop>();
    });
}

bool LoadMenuScene(std::string_view scene) {
    if (eng::SceneManager::HasScene(scene)) return eng::SceneManager::LoadScene(scene);
    eng::LogError("The scene '" + std::string(scene) + "' is not in this build");
    // A caller may have raised the overlay before asking for the scene; with no new screen coming,
    // it has to be ended here.
    if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
    if (ToastManager* toasts = ToastManager::Instance())
        toasts->showToast("\"" + std::string(scene) + "\" is not in this build yet", false, nullptr);
    return false;
}

void PlayMenuMusic() {
    if (AudioManager2* sound = AudioManager2::Instance()) sound->PlayBGMusic(kMenuTheme);
}
