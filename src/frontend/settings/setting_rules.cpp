/*
 * Turns taps on the settings panel into changes of PlayerSettings, and the stored values into
 * display text. No copy of a setting is held here: each handler reads the current value, stores
 * the new one and, for the three switches with a service, passes it on.
 */
#include "frontend/settings/setting_rules.h"

#include <charconv>

#include "core/player_settings.h"

void SettingRules::OnBgMusicClick() {
    const bool on = !PlayerSettings::isBgMusicOn();
    PlayerSettings::setBgMusicOn(on);
    // Calling an empty std::function throws, so an operation that was not supplied is skipped; the
    // setting is stored all the same.
    if (ops_.musicOn) ops_.musicOn(on);
}

void SettingRules::OnSfxClick() {
    const bool on = !PlayerSettings::isSfxOn();
    PlayerSettings::setSfxOn(on);
    if (ops_.effectOn) ops_.effectOn(on);
}

void SettingRules::OnVibrationClick() {
    const bool on = !PlayerSettings::isVibration();
    PlayerSettings::setVibration(on);
    if (ops_.haptics) ops_.haptics(on);
}

void SettingRules::OnDisPlayOpNoteClick() { PlayerSettings::setDisplayOpNote(!PlayerSettings::isDisplayOpNote()); }

void SettingRules::OnAddDelayTime() { PlayerSettings::setTimeNoteDelay(PlayerSettings::timeNoteDelay() + kDelayStep); }

// No limit is applied here: from 0 one tap passes -50 to the setter.
void SettingRules::OnMinusDelayTime() {
    PlayerSettings::setTimeNoteDelay(PlayerSettings::timeNoteDelay() - kDelayStep);
}

std::string SettingRules::SwitchText(std::string_view label, bool on) {
    std::string s(label);
    s += " : <color=#FBAF5E>";
    s += on ? "ON" : "OFF";
    s += "</color>";
    return s;
}

std::string SettingRules::DelayText(float ms) {
    if (ms == 0.0f) ms = 0.0f;  // -0 reads as 0
    // The float's shortest digits, written out in fixed notation: through a double, whose
    // shortest fixed form of those digits is the same number without the float's tail.
    char buf[80];
    // For example 100000 gives "1e+05" here, is read back as 100000 and comes out as "100000ms".
    // The largest float needs 39 digits in fixed form, so 80 characters are enough.
    auto r = std::to_chars(buf, buf + sizeof buf, ms);
    double shortest = 0;
    std::from_chars(buf, r.ptr, shortest);
    r = std::to_chars(buf, buf + sizeof buf, shortest, std::chars_format::fixed);
    return (r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0")) + "ms";
}

SettingTexts SettingRules::RefreshTexts() {
    return {SwitchText("BG MUSIC", PlayerSettings::isBgMusicOn()),
            SwitchText("SOUND EFFECT", PlayerSettings::isSfxOn()),
            SwitchText("VIBRATION", PlayerSettings::isVibration()),
            SwitchText("OPPONENT NOTE", PlayerSettings::isDisplayOpNote()), DelayText(PlayerSettings::timeNoteDelay())};
}
