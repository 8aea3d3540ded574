#pragma once
// Every stored-settings key of the game, in one place. A key is either a fixed text or a
// prefix joined directly to an identifier (song id, number, event id, chooser prefix).
#include <string>
#include <string_view>

#include "core/string_utils.h"

namespace player_keys {

inline std::string Join(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
}
inline std::string Join(std::string_view a, std::string_view b, std::string_view c) {
    return Join(Join(a, b), c);
}
// A number in plain decimal, independent of the locale.
inline std::string Decimal(int n) { return StringUtils::ToText(n); }

// ---- Per song (prefix + song id) ----
inline constexpr std::string_view kUnlockSongPrefix = "unlock_song_";
inline constexpr std::string_view kAdsSongPrefix = "ads_song_";
inline constexpr std::string_view kHighScorePrefix = "high_score_";
inline constexpr std::string_view kHighScoreStarPrefix = "high_score_star_";
inline constexpr std::string_view kFavoriteSongPrefix = "favorite_song_";
inline constexpr std::string_view kSongInfoPrefix = "song_info_";
inline constexpr std::string_view kSongNamePrefix = "song_name_";
inline constexpr std::string_view kSingerNamePrefix = "singer_name_";
inline constexpr std::string_view kUnlockChar2Prefix = "IsUnlockChar2";

inline std::string UnlockSong(std::string_view songId) { return Join(kUnlockSongPrefix, songId); }
inline std::string AdsSong(std::string_view songId) { return Join(kAdsSongPrefix, songId); }
inline std::string HighScore(std::string_view scoreKey) { return Join(kHighScorePrefix, scoreKey); }
inline std::string HighScoreStar(std::string_view songId) {
    return Join(kHighScoreStarPrefix, songId);
}
inline std::string FavoriteSong(std::string_view songId) {
    return Join(kFavoriteSongPrefix, songId);
}
inline std::string SongInfo(std::string_view songId) { return Join(kSongInfoPrefix, songId); }
inline std::string SongName(std::string_view songId) { return Join(kSongNamePrefix, songId); }
inline std::string SingerName(std::string_view songId) { return Join(kSingerNamePrefix, songId); }
inline std::string UnlockChar2(std::string_view songId) { return Join(kUnlockChar2Prefix, songId); }

// ---- Score keys given to the high-score operation (event id empty outside event mode) ----
inline std::string SongScoreKey(std::string_view eventId, std::string_view songId) {
    return Join(eventId, songId);
}
inline std::string StoryScoreKey(std::string_view eventId) { return Join(eventId, "mode-story"); }
inline std::string WeekScoreKey(std::string_view eventId, int week) {
    return Join(eventId, "week-", Decimal(week));
}

// ---- Weeks and events ----
inline constexpr std::string_view kCurrentWeekUnlock = "current-week-unlock";
// The story key when eventId is empty.
inline std::string CurrentWeekUnlock(std::string_view eventId) {
    return Join(eventId, kCurrentWeekUnlock);
}
inline std::string EventReward(std::string_view eventId, int weekIndex) {
    return Join(eventId, "_reward_", Decimal(weekIndex));
}

// ---- Choosers (select id: "", "OP-", "GF-", "MAP-", "NOTE-") ----
inline std::string UnlockCharacter(std::string_view selectId, std::string_view characterId) {
    return Join(selectId, "UnlockCharacter", characterId);
}
inline std::string InUseCharacter(std::string_view selectId) {
    return Join(selectId, "InUseCharacter");
}
inline constexpr std::string_view kUnlockWeaponPrefix = "UnlockWeapon";
inline std::string UnlockWeapon(std::string_view weaponId) {
    return Join(kUnlockWeaponPrefix, weaponId);
}
inline constexpr std::string_view kInUseWeapon = "InUseWeapon";

// ---- Song unlocking and lists ----
inline constexpr std::string_view kTotalNumberSongUnlock = "total_number_song_unlock";
inline constexpr std::string_view kLastSongsUnlock = "last_songs_unlock";
inline constexpr std::string_view kSetupSongDataVersion = "setup_song_data_version";
inline constexpr std::string_view kRecentAddNewSongs = "recent_add_new_songs";
inline constexpr std::string_view kListNewSongId = "list_new_song_id";
inline constexpr std::string_view kListSongExtraId = "list_song_extra_id";
inline constexpr std::string_view kLastSongId = "last_song_id";
inline constexpr std::string_view kSongDataVersion = "song_data_version";
inline constexpr std::string_view kListSongVersion = "list_song_version";
inline constexpr std::string_view kNumberSongClient = "number_song_client";

// ---- Settings screen and sound (the sound manager reads these too) ----
inline constexpr std::string_view kIsSfxOn = "isSfxOn";            // int, on when > 0, default 1
inline constexpr std::string_view kIsBgMusicOn = "isBgMusicOn";    // int, on when > 0, default 1
inline constexpr std::string_view kIsVibration = "isVibration";    // int, on when > 0, default 1
inline constexpr std::string_view kIsDisplayOpNote = "isDisplayOpNote";  // int, default 1
inline constexpr std::string_view kTimeNoteDelay = "timeNoteDelay";      // float ms, default 0
inline constexpr std::string_view kMusicVolume = "MUSIC_VOLUME_KEY";     // float 0..1
inline constexpr std::string_view kSfxVolume = "SFX_VOLUME_KEY";         // float 0..1
inline constexpr std::string_view kVoicesVolume = "VOICES_VOLUME_KEY";   // float 0..1
inline constexpr std::string_view kBgmIsLoop = "BGM_ISLOOP_KEY";         // float, 1 = loop
inline constexpr std::string_view kAllSound = "ALL_SOUND_KEY";           // float
inline constexpr float kMusicVolumeDefault = 0.3f;
inline constexpr float kSfxVolumeDefault = 0.5f;
inline constexpr float kVoicesVolumeDefault = 0.5f;
inline constexpr float kBgmIsLoopDefault = 1.0f;  // absent counts as looping
inline constexpr float kAllSoundDefault = 1.0f;
inline constexpr std::string_view kMusic = "music";  // int, on when exactly 1, default 1
inline constexpr std::string_view kSound = "sound";  // int, on when exactly 1, default 1

// ---- Counters and prompts ----
inline constexpr std::string_view kNumberTimePlayGame = "number_time_play_game";
inline constexpr std::string_view kNumberTimePlaySong = "number_time_play_song";
inline constexpr std::string_view kRated = "Rated";

// ---- Further values of the player-data holder ----
inline constexpr std::string_view kPlayerCoin = "player_coin";
inline constexpr std::string_view kInitPlayerCoinStatus = "init_player_coin_status";
inline constexpr std::string_view kNumDiamond = "num_diamond";
inline constexpr std::string_view kTutorial = "tutorial";
inline constexpr std::string_view kHighNumber = "high_number";
inline constexpr std::string_view kBallId = "ball_id";
inline std::string UnlockBall(int n) { return Join("unlock_ball_", Decimal(n)); }
inline std::string ClickAds(int n) { return Join("click_ads_", Decimal(n)); }
inline constexpr std::string_view kGameData = "game_data";
inline constexpr std::string_view kGameConfig = "game_config";
inline constexpr std::string_view kIsBanned = "is_banned";
inline constexpr std::string_view kPushPlayerId = "push_player_id";

// ---- Names in the binary file store ----
inline constexpr std::string_view kListAllSongsFromServer = "list_all_songs_from_server";
inline constexpr std::string_view kListNewSongsFromServer = "list_new_songs_from_server";

}  // namespace player_keys
