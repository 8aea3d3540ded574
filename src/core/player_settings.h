#pragma once
// The player's five settings, over the stored settings: each read gives the stored value (or
// its default) and each write stores and saves at once, so play and menus read them without
// the settings panel.
class PlayerSettings {
public:
    static bool isBgMusicOn();
    static void setBgMusicOn(bool on);
    static bool isSfxOn();
    static void setSfxOn(bool on);
    static bool isVibration();
    static void setVibration(bool on);
    static bool isDisplayOpNote();
    static void setDisplayOpNote(bool on);
    static float timeNoteDelay();  // milliseconds, unbounded
    static void setTimeNoteDelay(float ms);

    // The device's haptics on or off as isVibration says.
    static void ApplySetting();
};
