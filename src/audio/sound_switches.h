#pragma once
// The music and sound-effect switches of the settings, in one place: the stored flag (on when
// above 0) and, on a switch, the sound manager's volume that goes with it. The settings screen
// shows and flips them; nothing else keeps an on/off of its own.
class SoundSwitches {
public:
    static bool MusicOn();
    // Stores 1 or 0, then the sound manager's MusicOn (music volume 0.3 or 0).
    static void SwitchMusic(bool on);
    static bool SfxOn();
    // Stores 1 or 0, then the sound manager's EffectOn (effects volume 0.5 or 0).
    static void SwitchSfx(bool on);
};
