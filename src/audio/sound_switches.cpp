/*
 * Keeps the stored music and effects flags in step with the sound manager: a switch stores its
 * flag first, so the choice is kept even when no manager instance exists.
 */
#include "audio/sound_switches.h"

#include "audio/sound_manager.h"
#include "core/player_keys.h"

bool SoundSwitches::MusicOn() { return player_keys::kIsBgMusicOn.Get() > 0; }

void SoundSwitches::SwitchMusic(bool on) {
    player_keys::kIsBgMusicOn.Set(on ? 1 : 0);
    if (AudioManager2* sound = AudioManager2::Instance()) sound->MusicOn(on);
}

bool SoundSwitches::SfxOn() { return player_keys::kIsSfxOn.Get() > 0; }

void SoundSwitches::SwitchSfx(bool on) {
    player_keys::kIsSfxOn.Set(on ? 1 : 0);
    if (AudioManager2* sound = AudioManager2::Instance()) sound->EffectOn(on);
}
