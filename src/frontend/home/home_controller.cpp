/*
 * Joins the title screen's template to HomeRules and to the game's services. The registered scene
 * builds the screen and calls Bind, which creates the rules and connects the buttons; Start then
 * runs the opening steps, and a start tap waits in a routine before the next scene loads. Without
 * Bind there are no rules, and a start tap does nothing.
 */
#include "frontend/home/home_controller.h"

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/player_settings.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/widgets.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/settings/setting_controller.h"

void HomeController::Bind(HomeOps ops, std::function<void()> openSettings, std::function<void()> back) {
    rules_.emplace(std::move(ops));
    openSettings_ = std::move(openSettings);
    eng::ui::OnClick(startButton, *this, [this] { EnterGame(); });
    eng::ui::OnClick(settingsButton, *this, [this] {
        // Not while the start is on its way: the panel would stand over the next screen.
        if (openSettings_ && !entering()) openSettings_();
    });
    // An empty back is not connected, because calling an empty std::function throws.
    if (eng::FocusScope* s = scope.Get(); s && back) s->onBack.Connect(*this, std::move(back));
}

void HomeController::Start() {
    // Home ends a custom song's flow: its clip never plays in a later game.
    if (LevelController* levels = LevelController::ins.Get()) levels->ResetCustomSong();
    if (rules_) rules_->OnScreenStart();
}

void HomeController::EnterGame() {
    // The rules refuse a second tap while the first is on its way, so only one routine runs at a
    // time.
    if (rules_ && rules_->EnterGame()) StartRoutine(EnterGameRoutine());
}

eng::Routine HomeController::EnterGameRoutine() {
    co_await eng::WaitSeconds(HomeRules::kEnterWait);
    // The scene is chosen after the wait. If it does not load, EnterFailed clears the flag that
    // would otherwise keep refusing the start button.
    if (!LoadMenuScene(HomeRules::SceneToLoad()) && rules_) rules_->EnterFailed();
}

HomeOps GameHomeOps() {
    // Turns an overlay method into an operation that looks up the current overlay at each call,
    // and does nothing when there is none.
    auto overlay = [](void (eng::LoadingOverlay::*step)()) {
        return [step] {
            if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) (o->*step)();
        };
    };
    return {
        .playMusic = [](const std::string& name) {
            if (AudioManager2* sound = AudioManager2::Instance()) sound->PlayBGMusic(name);
        },
        .playSound = [](const std::string& name) {
            if (AudioManager2* sound = AudioManager2::Instance()) sound->PlaySFX(name, "", -1);
        },
        .startLoading = overlay(&eng::LoadingOverlay::StartLoading),
        .endLoading = overlay(&eng::LoadingOverlay::EndLoading),
        .applySetting = PlayerSettings::ApplySetting,
        .log = [](const std::string& line) { eng::LogInfo(line); },
        .showUpdateNotice = {},
    };
}

void RegisterHomeReaders() {
    eng::ui::RegisterBinding<HomeController>("HomeController", {{"startButton", &HomeController::startButton},
                                                                {"settingsButton", &HomeController::settingsButton},
                                                                {"scope", &HomeController::scope}});
}

void RegisterHomeScene(std::function<void()> back, std::function<void()> updateNotice) {
    RegisterMenuScene(kHomeScene, [back, updateNotice] {
        // Both sets of readers are registered before the template that may use them is built.
        RegisterHomeReaders();
        RegisterSettingReaders();
        eng::GameObject* root = BuildMenuScreen(kHomeTemplate);
        HomeController* home = root ? root->GetComponent<HomeController>() : nullptr;
        if (!home) return;
        HomeOps ops = GameHomeOps();
        // GameHomeOps leaves this operation empty, so it is filled in before the operations move
        // into Bind.
        ops.showUpdateNotice = updateNotice;
        home->Bind(std::move(ops), [] { SettingController::Open(); }, back);
    });
}
