#pragma once
// The player's stored progress and preferences, read afresh from the stored settings on each
// call (keys in player_keys.h). Every setter writes and flushes at once unless it says not.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class PlayerData {
public:
    // ---- Songs: unlock, adverts, stars, scores, favourites ----
    static bool isSongUnlock(std::string_view songId);
    static void setSongStatus(std::string_view songId, int status);
    // Appends to the recent-unlock list, dropping the oldest past LAST_SONGS_UNLOCK_MAX.
    static void setLastSongsUnlock(std::string_view songId);
    static std::vector<std::string> getListLastSongsUnlock();
    static void countTotalNumberSongUnlock();
    static int getTotalNumberSongUnlock();
    static int getNumberAdsOfSong(std::string_view songId);
    static void setNumberAdsOfSong(std::string_view songId, int count);
    static int getNumberAdsNeedToUnLock(int unlockedCount);
    static int getNumberStarNeedToUnLock(int unlockedCount);
    static int getHighScore(std::string_view scoreKey);
    // Stores only a greater score; true when it did.
    static bool saveHighScore(std::string_view scoreKey, int score);
    static int getHighScoreStar(std::string_view songId);
    // Stars above 3 count as 3; stores only a greater value; true when it did.
    static bool saveHighScoreStar(std::string_view songId, int stars);
    static bool isFavoriteSong(std::string_view songId);
    static void setFavoriteSong(std::string_view songId, bool favorite);
    static void setSongInfo(std::string_view songId, std::string_view jsonText);
    // The stored JSON object; nothing when the key is empty or the text is not a JSON object.
    static std::optional<nlohmann::json> getSongInfo(std::string_view songId);
    // Marks the song unlocked; only when it was locked, also appends it to the recent list,
    // counts it and reloads the scene's song list.
    static void UnlockSong(std::string_view songId);

    // ---- Further stored values ----
    static int getPlayerCoin();
    static void setPlayerCoin(int coin);
    static void addPlayerCoin(int coin);
    static bool isInitPlayerCoin();
    static void setInitPlayerCoinStatus(int status);
    static int getNumDiamond();
    static int addDiamond(int count);  // the new total
    static bool isMusicEnale();
    static void saveMusicSetting(bool on);
    static bool isSoundEnale();
    static void saveSoundSetting(bool on);
    static bool isTutorial();
    static void setTutorial(bool done);
    static int getHighNumber();
    static bool saveHighNumber(int number);  // stores only a greater value
    static int getBallSelected();
    static void saveBallSelected(int ballId);
    static bool isUnlockBall(int n);
    static void unLockBall(int n);
    static bool isClickAdsID(int n);
    static void setClickAdsID(int n);
    static std::string getSongName(std::string_view songId);
    static void setSongName(std::string_view songId, std::string_view name);
    static std::string getSingerName(std::string_view songId);
    static void setSingerName(std::string_view songId, std::string_view name);
    static std::string getListNewSongs();
    static void setListNewSong(std::string_view list);
    static std::string getListSongsExtra();
    static void setListSongsExtra(std::string_view list);
    // Appends to the extra-song list and raises the recent-songs flag (that flag unflushed).
    static void addSongExtra(std::string_view songId);
    static void SetRecentAddNewSongsFlag(int flag);
    static std::string getLastSongID();
    static void setLastSongID(std::string_view songId);
    static std::string getGameData();
    static void saveGameData(std::string_view data);
    static bool canContinue();
    static std::string getGameConfig();
    static void setGameConfig(std::string_view config);
    static bool isBanned();
    static void setBannedStatus(int status);
    // Empty unless the key exists.
    static std::string getPushPlayerID();
    static void setPushPlayerID(std::string_view id);
    static int GetSongDataVersion();
    static void SetSongDataVersion(int version);
    static int getListSongVersion();
    static void setListSongVersion(int version);
    static int getNumberSongClient();
    static void setNumberSongClient(int count);

    // ---- Song-id lists in the binary file store; nothing when missing ----
    static std::optional<std::vector<std::string>> GetListAllSongsFromServer();
    static bool SetListAllSongsFromServer(const std::vector<std::string>& ids);
    static std::optional<std::vector<std::string>> GetListNewSongsFromServer();
    static bool SetListNewSongsFromServer(const std::vector<std::string>& ids);

    // ---- Platform ----
    static void openStore();
    // Signs in to the phone's leaderboard service unless already connected; logs and keeps
    // the outcome. The sign-in itself is installed by the platform layer (none: false).
    static void ConnectToLeaderboardService();
    static void SetLeaderboardSignIn(std::function<bool()> signIn);
    static inline bool IsConnectedLeaderboardService = false;

    // The one place that splits stored song lists: on commas, keeping empty entries; an
    // empty text is the empty list.
    static std::vector<std::string> SplitList(std::string_view text);
};
