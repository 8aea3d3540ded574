/*
 * Connects the settings panel's buttons to SettingRules and writes the resulting texts. Open()
 * registers the template reader, makes the panel and binds it to the game's services. From then on
 * a tap on a setting changes the stored value through the rules, and the texts are read back from
 * the store.
 */
#include "frontend/settings/setting_controller.h"

#include "audio/sound_manager.h"
#include "core/player_settings.h"
#include "engine/platform/haptics.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

void SettingController::Bind(SettingOps ops) {
    // The rules must exist before a click can arrive, because each setting button's handler
    // dereferences rules_.
    rules_.emplace(std::move(ops));
    const struct {
        eng::Ref<eng::Button>& button;
        void (SettingRules::*click)();
    } buttons[] = {{bgMusicButton, &SettingRules::OnBgMusicClick},
                   {sfxButton, &SettingRules::OnSfxClick},
                   {vibrationButton, &SettingRules::OnVibrationClick},
                   {opponentNoteButton, &SettingRules::OnDisPlayOpNoteClick},
                   {addDelayButton, &SettingRules::OnAddDelayTime},
                   {minusDelayButton, &SettingRules::OnMinusDelayTime}};
    // The handler copies the member pointer: the table is local and gone once Bind() returns,
    // while the clicks come later.
    for (const auto& b : buttons)
        eng::ui::OnClick(b.button, *this, [this, click = b.click] {
            ((*rules_).*click)();
            RefreshTexts();
        });
    eng::ui::OnClick(closeButton, *this, [this] { Close(); });
    if (eng::FocusScope* s = scope.Get()) s->onBack.Connect(*this, [this] { Close(); });
    RefreshTexts();
}

// Reads the stored settings and not rules_, so Start() may call it whether or not Bind() has run.
void SettingController::RefreshTexts() {
    const SettingTexts t = SettingRules::RefreshTexts();
    eng::ui::SetText(txtBGMusic, t.bgMusic);
    eng::ui::SetText(txtSfx, t.sfx);
    eng::ui::SetText(txtVibration, t.vibration);
    eng::ui::SetText(txtOpponentNote, t.opponentNote);
    eng::ui::SetText(txtDelayTime, t.delayTime);
}

void SettingController::Close() { eng::Destroy(&gameObject()); }

void SettingController::ApplySetting() { PlayerSettings::ApplySetting(); }

SettingController* SettingController::Open() {
    // The reader has to be known before the template is instantiated on the next line.
    RegisterSettingReaders();
    SettingController* panel = eng::ui::InstantiateBinding<SettingController>(kSettingsTemplate, nullptr);
    if (panel) panel->Bind(GameSettingOps());
    return panel;
}

// Each switch looks its service up at the moment of the call, so no pointer is kept; without a
// sound manager the music and effect switches do nothing.
SettingOps GameSettingOps() {
    return {
        .musicOn = [](bool on) {
            if (AudioManager2* sound = AudioManager2::Instance()) sound->MusicOn(on);
        },
        .effectOn = [](bool on) {
            if (AudioManager2* sound = AudioManager2::Instance()) sound->EffectOn(on);
        },
        .haptics = [](bool on) { eng::CurrentHaptics().SetEnabled(on); },
    };
}

void RegisterSettingReaders() {
    using S = SettingController;
    eng::ui::RegisterBinding<S>(
        "SettingController",
        {{"txtBGMusic", &S::txtBGMusic}, {"txtSfx", &S::txtSfx}, {"txtVibration", &S::txtVibration},
         {"txtOpponentNote", &S::txtOpponentNote}, {"txtDelayTime", &S::txtDelayTime},
         {"bgMusicButton", &S::bgMusicButton}, {"sfxButton", &S::sfxButton}, {"vibrationButton", &S::vibrationButton},
         {"opponentNoteButton", &S::opponentNoteButton}, {"addDelayButton", &S::addDelayButton},
         {"minusDelayButton", &S::minusDelayButton}, {"closeButton", &S::closeButton}, {"scope", &S::scope}});
}
