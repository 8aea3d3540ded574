/*
 * Reads and writes five stored settings through their typed keys and keeps no copy of its own, so
 * a read after a setter already sees the new value. Four on/off settings share one pair of
 * helpers, while the note delay goes straight to its key. Storing the vibration choice does not
 * touch the device; that waits for ApplySetting.
 */
#include "core/player_settings.h"

#include "core/player_keys.h"
#include "engine/platform/haptics.h"
#include "engine/store/settings.h"

namespace {

// A stored 2 reads as on, 0 or -1 as off.
bool Switch(const eng::StoredKey<int>& key) { return key.Get() > 0; }
void SetSwitch(const eng::StoredKey<int>& key, bool on) {
    key.Set(on ? 1 : 0);
    eng::Settings().Save();
}

}  // namespace

bool PlayerSettings::isBgMusicOn() { return Switch(player_keys::kIsBgMusicOn); }
void PlayerSettings::setBgMusicOn(bool on) { SetSwitch(player_keys::kIsBgMusicOn, on); }
bool PlayerSettings::isSfxOn() { return Switch(player_keys::kIsSfxOn); }
void PlayerSettings::setSfxOn(bool on) { SetSwitch(player_keys::kIsSfxOn, on); }
bool PlayerSettings::isVibration() { return Switch(player_keys::kIsVibration); }
void PlayerSettings::setVibration(bool on) { SetSwitch(player_keys::kIsVibration, on); }
bool PlayerSettings::isDisplayOpNote() { return Switch(player_keys::kIsDisplayOpNote); }
void PlayerSettings::setDisplayOpNote(bool on) { SetSwitch(player_keys::kIsDisplayOpNote, on); }

float PlayerSettings::timeNoteDelay() { return player_keys::kTimeNoteDelay.Get(); }
void PlayerSettings::setTimeNoteDelay(float ms) {
    player_keys::kTimeNoteDelay.Set(ms);
    eng::Settings().Save();
}

void PlayerSettings::ApplySetting() { eng::CurrentHaptics().SetEnabled(isVibration()); }
