#pragma once
// The table of every stored-settings key of the game: each key with its type and default.
// Code reads and writes stored values only through these (`kIsBgMusicOn.Get()`,
// `kUnlockSong(id).Set(1)`); no key is spelled anywhere else. The texts are what stored
// files hold, so they never change. To add a key: add its constant here, add it to kAll
// below, and pin its text in tests/core/player_keys/player_keys_test.cpp.
#include <array>
#include <string>
#include <string_view>

#include "core/game_constants.h"
#include "engine/store/stored_key.h"

namespace player_keys {

using eng::StoredInfix;
using eng::StoredKey;
using eng::StoredPrefix;
using eng::StoredSuffix;
using Text = std::string_view;

// ---- Per song (prefix + song id) ----
inline constexpr StoredPrefix<int> kUnlockSong{"unlock_song_", 0};          // unlocked when > 0
inline constexpr StoredPrefix<int> kAdsSong{"ads_song_", 0};                // adverts watched
inline constexpr StoredPrefix<int> kHighScore{"high_score_", 0};            // + a score key below
inline constexpr StoredPrefix<int> kHighScoreStar{"high_score_star_", 0};   // 0..3
inline constexpr StoredPrefix<int> kFavoriteSong{"favorite_song_", 0};      // favourite when > 0
inline constexpr StoredPrefix<Text> kSongInfo{"song_info_", ""};            // JSON of the song
inline constexpr StoredPrefix<Text> kSongName{"song_name_", ""};
inline constexpr StoredPrefix<Text> kSingerName{"singer_name_", ""};
inline constexpr StoredPrefix<int> kUnlockChar2{"IsUnlockChar2", 0};        // unlocked when > 0

// ---- Score keys given to kHighScore (event id empty outside event mode) ----
inline std::string SongScoreKey(std::string_view eventId, std::string_view songId) {
    return std::string(eventId).append(songId);
}
inline constexpr std::string_view kStoryScoreText = "mode-story";
inline constexpr std::string_view kWeekScoreText = "week-";
inline std::string StoryScoreKey(std::string_view eventId) {
    return std::string(eventId).append(kStoryScoreText);
}
inline std::string WeekScoreKey(std::string_view eventId, int week) {
    return std::string(eventId).append(kWeekScoreText).append(
        eng::stored_key_detail::Decimal(week).text());
}

// ---- Weeks and events ----
// Highest week unlocked; the story's when the event id is empty.
inline constexpr StoredSuffix<int> kCurrentWeekUnlock{"current-week-unlock", 0};
// event id + "_reward_" + week index: that week's reward taken when > 0.
inline constexpr StoredInfix<int> kEventReward{"_reward_", 0};

// ---- Choosers ----
inline constexpr std::string_view kSelectPlayer = "";
inline constexpr std::string_view kSelectOpponent = "OP-";
inline constexpr std::string_view kSelectGirlfriend = "GF-";
inline constexpr std::string_view kSelectMap = "MAP-";
inline constexpr std::string_view kSelectNote = "NOTE-";
// select id + "UnlockCharacter" + character id: unlocked when exactly 1.
inline constexpr StoredInfix<int> kUnlockCharacter{"UnlockCharacter", 0};
// select id + "InUseCharacter": the chosen model. Its default is the chooser's first choice
// (GetOr); play, which has no chooser list, starts with the model given by PlayStartModel.
inline constexpr StoredSuffix<Text> kInUseCharacter{"InUseCharacter", ""};
inline constexpr std::string_view PlayStartModel(std::string_view selectId) {
    if (selectId == kSelectOpponent) return "default-op";
    if (selectId == kSelectGirlfriend) return "default-gf";
    if (selectId == kSelectMap) return "default-map";
    if (selectId == kSelectNote) return "default-note";
    return "default-bf";
}
inline constexpr StoredPrefix<int> kUnlockWeapon{"UnlockWeapon", 0};  // unlocked when exactly 1
// The chosen weapon; its default is the first weapon of the list (GetOr).
inline constexpr StoredKey<Text> kInUseWeapon{"InUseWeapon", ""};

// ---- Song unlocking and lists ----
inline constexpr StoredKey<int> kTotalNumberSongUnlock{"total_number_song_unlock", 0};
// Comma list of at most LAST_SONGS_UNLOCK_MAX song ids, oldest first.
inline constexpr StoredKey<Text> kLastSongsUnlock{"last_songs_unlock", ""};
inline constexpr StoredKey<int> kSetupSongDataVersion{"setup_song_data_version", 0};
inline constexpr StoredKey<int> kRecentAddNewSongs{"recent_add_new_songs", 0};  // 1: new songs
inline constexpr StoredKey<Text> kListNewSongId{"list_new_song_id", ""};
inline constexpr StoredKey<Text> kListSongExtraId{"list_song_extra_id", ""};
inline constexpr StoredKey<Text> kLastSongId{
    "last_song_id", +[]() -> Text { return GameConstants::FIRST_SONG_ID; }};
inline constexpr StoredKey<int> kSongDataVersion{
    "song_data_version", +[] { return GameConstants::SONG_DATA_VERSION; }};
inline constexpr StoredKey<int> kListSongVersion{
    "list_song_version", +[] { return GameConstants::SONG_DATA_VERSION; }};
inline constexpr StoredKey<int> kNumberSongClient{
    "number_song_client", +[] { return GameConstants::NUMBER_SONG_CLIENT; }};

// ---- Settings screen and sound ----
inline constexpr StoredKey<int> kIsSfxOn{"isSfxOn", 1};                  // on when > 0
inline constexpr StoredKey<int> kIsBgMusicOn{"isBgMusicOn", 1};          // on when > 0
inline constexpr StoredKey<int> kIsVibration{"isVibration", 1};          // on when > 0
inline constexpr StoredKey<int> kIsDisplayOpNote{"isDisplayOpNote", 1};  // on when > 0
inline constexpr StoredKey<float> kTimeNoteDelay{"timeNoteDelay", 0.0f};  // milliseconds
inline constexpr StoredKey<float> kMusicVolume{"MUSIC_VOLUME_KEY", 0.3f};   // 0..1
inline constexpr StoredKey<float> kSfxVolume{"SFX_VOLUME_KEY", 0.5f};       // 0..1
inline constexpr StoredKey<float> kVoicesVolume{"VOICES_VOLUME_KEY", 0.5f};  // 0..1
inline constexpr StoredKey<float> kBgmIsLoop{"BGM_ISLOOP_KEY", 1.0f};  // loops when exactly 1
inline constexpr StoredKey<float> kAllSound{"ALL_SOUND_KEY", 1.0f};
inline constexpr StoredKey<int> kMusic{"music", 1};  // on when exactly 1
inline constexpr StoredKey<int> kSound{"sound", 1};  // on when exactly 1

// ---- Counters and prompts ----
inline constexpr StoredKey<int> kNumberTimePlayGame{"number_time_play_game", 0};
inline constexpr StoredKey<int> kNumberTimePlaySong{"number_time_play_song", 0};
inline constexpr StoredKey<int> kRated{"Rated", 0};  // 1: the player chose to rate

// ---- Further values of the player-data holder ----
inline constexpr StoredKey<int> kPlayerCoin{"player_coin", 0};
// Set when > 0.
inline constexpr StoredKey<int> kInitPlayerCoinStatus{"init_player_coin_status", 0};
inline constexpr StoredKey<int> kNumDiamond{"num_diamond", 0};
inline constexpr StoredKey<int> kTutorial{"tutorial", 0};  // done when exactly 1
inline constexpr StoredKey<int> kHighNumber{"high_number", 0};
inline constexpr StoredKey<int> kBallId{"ball_id", 0};
inline constexpr StoredPrefix<int> kUnlockBall{"unlock_ball_", 0};  // + n; unlocked when exactly 1
inline constexpr StoredPrefix<int> kClickAds{"click_ads_", 0};      // + n; clicked when not 0
inline constexpr StoredKey<Text> kGameData{"game_data", ""};
inline constexpr StoredKey<Text> kGameConfig{"game_config", ""};
inline constexpr StoredKey<int> kIsBanned{"is_banned", 0};  // banned when exactly 1
inline constexpr StoredKey<Text> kPushPlayerId{"push_player_id", ""};  // read only when present

// ---- Remote values: each cached under its own remote key (GameConstants' field name) ----
inline constexpr StoredPrefix<Text> kRemoteValue{"", ""};

// Every key and family above (not the score-key and select-id parts), for checks over the
// whole table.
inline constexpr std::array<eng::StoredKeyText, 52> kAll = {{
    kUnlockSong, kAdsSong, kHighScore, kHighScoreStar, kFavoriteSong, kSongInfo, kSongName,
    kSingerName, kUnlockChar2,
    kCurrentWeekUnlock, kEventReward,
    kUnlockCharacter, kInUseCharacter, kUnlockWeapon, kInUseWeapon,
    kTotalNumberSongUnlock, kLastSongsUnlock, kSetupSongDataVersion, kRecentAddNewSongs,
    kListNewSongId, kListSongExtraId, kLastSongId, kSongDataVersion, kListSongVersion,
    kNumberSongClient,
    kIsSfxOn, kIsBgMusicOn, kIsVibration, kIsDisplayOpNote, kTimeNoteDelay, kMusicVolume,
    kSfxVolume, kVoicesVolume, kBgmIsLoop, kAllSound, kMusic, kSound,
    kNumberTimePlayGame, kNumberTimePlaySong, kRated,
    kPlayerCoin, kInitPlayerCoinStatus, kNumDiamond, kTutorial, kHighNumber, kBallId,
    kUnlockBall, kClickAds, kGameData, kGameConfig, kIsBanned, kPushPlayerId,
}};

// ---- Names in the binary file store (files, not settings) ----
inline constexpr std::string_view kListAllSongsFromServer = "list_all_songs_from_server";
inline constexpr std::string_view kListNewSongsFromServer = "list_new_songs_from_server";

}  // namespace player_keys
