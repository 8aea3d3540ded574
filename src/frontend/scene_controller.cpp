/*
 * Runs a scene change as a routine: sound and loading overlay, a wait, then the load, handed to
 * the interstitial gate as a callback. While isChangingScene is set, further requests end at once.
 */
#include "frontend/scene_controller.h"

#include "audio/sound_manager.h"
#include "engine/object/scene.h"
#include "engine/platform/loading_overlay.h"
#include "frontend/alpha_loading.h"
#include "core/interstitial_gate.h"

void SceneController::LoadScene(std::string scene) {
    StartRoutine(EnterSceneCor(std::move(scene)));
}

eng::Routine SceneController::EnterSceneCor(std::string scene) {
    if (isChangingScene) co_return;
    if (AudioManager2* sound = AudioManager2::Instance()) sound->PlaySFX("confirmMenu", "", -1);
    if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading();
    isChangingScene = true;
    co_await eng::WaitSeconds(kWaitSeconds);
    auto load = [this, scene] {
        if (eng::SceneManager::LoadScene(scene)) return;
        // A failed load clears the flag and ends the overlay, so another scene can be requested.
        isChangingScene = false;
        if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->EndLoading();
    };
    eng::RoutineHandle gate = StartRoutine(InterstitialGate::Pass(Self(), std::move(load)));
    co_await gate;
}
