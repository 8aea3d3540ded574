#pragma once
// What the settings panel does: each button flips or moves one of the player's settings, hands
// the change to the service it concerns, and the panel's five texts are written afresh.
#include <functional>
#include <string>
#include <string_view>

// What the switches reach at once; the opponent's notes and the delay wait for the next play.
struct SettingOps {
    std::function<void(bool on)> musicOn;   // the sound manager's music volume
    std::function<void(bool on)> effectOn;  // the sound manager's effects volume
    std::function<void(bool on)> haptics;
};

struct SettingTexts {
    std::string bgMusic, sfx, vibration, opponentNote, delayTime;
};

class SettingRules {
public:
    static constexpr float kDelayStep = 50.0f;  // ms a tap moves the delay

    explicit SettingRules(SettingOps ops) : ops_(std::move(ops)) {}

    void OnBgMusicClick();
    void OnSfxClick();
    void OnVibrationClick();
    void OnDisPlayOpNoteClick();
    void OnAddDelayTime();
    void OnMinusDelayTime();

    static SettingTexts RefreshTexts();
    // "LABEL : <color=#FBAF5E>ON</color>" (or OFF).
    static std::string SwitchText(std::string_view label, bool on);
    // The delay in its shortest plain form, never with an exponent: "0ms", "-50ms", "12.5ms".
    static std::string DelayText(float ms);

private:
    SettingOps ops_;
};
