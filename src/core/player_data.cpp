#include "core/player_data.h"

#include <algorithm>
#include <climits>

#include "core/binary_file_store.h"
#include "core/common_utils.h"
#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/player_keys.h"
#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"

namespace keys = player_keys;

namespace {

eng::SettingsStore& S() { return eng::Settings(); }

void PutInt(std::string_view key, int value) {
    S().SetInt(key, value);
    S().Save();
}
void PutString(std::string_view key, std::string_view value) {
    S().SetString(key, value);
    S().Save();
}
// A read-modify-write of stored values: lands whole, with nothing written in between.
void Atomically(const std::function<void()>& body) { S().Transaction(body); }

std::function<bool()>& LeaderboardSignIn() {
    static std::function<bool()> signIn;
    return signIn;
}

constexpr std::size_t kMaxSongInfoBytes = 1u << 20;
constexpr int kMaxSongInfoDepth = 32;

}  // namespace

std::vector<std::string> PlayerData::SplitList(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        out.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// ---- Songs ----

bool PlayerData::isSongUnlock(std::string_view songId) {
    return S().GetInt(keys::UnlockSong(songId), 0) > 0;
}
void PlayerData::setSongStatus(std::string_view songId, int status) {
    PutInt(keys::UnlockSong(songId), status);
}

void PlayerData::setLastSongsUnlock(std::string_view songId) {
    Atomically([&] {
    std::vector<std::string> list = getListLastSongsUnlock();
    std::string text;
    if (list.empty()) {
        text = songId;
    } else {
        std::size_t first = static_cast<int>(list.size()) < GameConstants::LAST_SONGS_UNLOCK_MAX ? 0 : 1;
        for (std::size_t i = first; i < list.size(); ++i) text.append(list[i]).push_back(',');
        text.append(songId);
    }
    PutString(keys::kLastSongsUnlock, text);
    });
}
std::vector<std::string> PlayerData::getListLastSongsUnlock() {
    return SplitList(S().GetString(keys::kLastSongsUnlock, ""));
}

void PlayerData::countTotalNumberSongUnlock() {
    Atomically([] {
        PutInt(keys::kTotalNumberSongUnlock, CommonUtils::AddClamped(getTotalNumberSongUnlock(), 1));
    });
}
int PlayerData::getTotalNumberSongUnlock() { return S().GetInt(keys::kTotalNumberSongUnlock, 0); }

int PlayerData::getNumberAdsOfSong(std::string_view songId) {
    return S().GetInt(keys::AdsSong(songId), 0);
}
void PlayerData::setNumberAdsOfSong(std::string_view songId, int count) {
    PutInt(keys::AdsSong(songId), count);
}
int PlayerData::getNumberAdsNeedToUnLock(int n) { return GameConstants::AdsToUnlock(n); }
int PlayerData::getNumberStarNeedToUnLock(int n) { return GameConstants::StarsToUnlock(n); }

int PlayerData::getHighScore(std::string_view scoreKey) {
    return S().GetInt(keys::HighScore(scoreKey), 0);
}
bool PlayerData::saveHighScore(std::string_view scoreKey, int score) {
    bool saved = false;
    Atomically([&] {
        if (score <= getHighScore(scoreKey)) return;
        PutInt(keys::HighScore(scoreKey), score);
        saved = true;
    });
    return saved;
}
int PlayerData::getHighScoreStar(std::string_view songId) {
    return S().GetInt(keys::HighScoreStar(songId), 0);
}
bool PlayerData::saveHighScoreStar(std::string_view songId, int stars) {
    stars = std::min(stars, 3);
    bool saved = false;
    Atomically([&] {
        if (stars <= getHighScoreStar(songId)) return;
        PutInt(keys::HighScoreStar(songId), stars);
        saved = true;
    });
    return saved;
}

bool PlayerData::isFavoriteSong(std::string_view songId) {
    return S().GetInt(keys::FavoriteSong(songId), 0) > 0;
}
void PlayerData::setFavoriteSong(std::string_view songId, bool favorite) {
    PutInt(keys::FavoriteSong(songId), favorite ? 1 : 0);
}

void PlayerData::setSongInfo(std::string_view songId, std::string_view jsonText) {
    PutString(keys::SongInfo(songId), jsonText);
}
std::optional<nlohmann::json> PlayerData::getSongInfo(std::string_view songId) {
    std::string text = S().GetString(keys::SongInfo(songId), "");
    if (text.empty()) return std::nullopt;
    if (text.size() > kMaxSongInfoBytes) {
        eng::LogWarning("Stored song info too large: " + std::string(songId));
        return std::nullopt;
    }
    bool tooDeep = false;
    auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxSongInfoDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json j = nlohmann::json::parse(text, limit, /*allow_exceptions=*/false);
    if (tooDeep || j.is_discarded() || !j.is_object()) {
        eng::LogWarning("Stored song info is not a JSON object: " + std::string(songId));
        return std::nullopt;
    }
    return j;
}

void PlayerData::UnlockSong(std::string_view songId) {
    bool unlocked = false;
    Atomically([&] {
        if (isSongUnlock(songId)) return;
        setSongStatus(songId, 1);
        setLastSongsUnlock(songId);
        countTotalNumberSongUnlock();
        unlocked = true;
    });
    if (!unlocked) return;
    if (GameStatic* holder = GameStatic::ins.Get())
        if (ISongListView* list = holder->ListSongController()) list->reload();
}

// ---- Further stored values ----

int PlayerData::getPlayerCoin() { return S().GetInt(keys::kPlayerCoin, 0); }
void PlayerData::setPlayerCoin(int coin) { PutInt(keys::kPlayerCoin, coin); }
void PlayerData::addPlayerCoin(int coin) {
    Atomically([&] { setPlayerCoin(CommonUtils::AddClamped(getPlayerCoin(), coin)); });
}
bool PlayerData::isInitPlayerCoin() { return S().GetInt(keys::kInitPlayerCoinStatus, 0) > 0; }
void PlayerData::setInitPlayerCoinStatus(int status) {
    PutInt(keys::kInitPlayerCoinStatus, status);
}
int PlayerData::getNumDiamond() { return S().GetInt(keys::kNumDiamond, 0); }
int PlayerData::addDiamond(int count) {
    int total = 0;
    Atomically([&] {
        total = CommonUtils::AddClamped(getNumDiamond(), count);
        PutInt(keys::kNumDiamond, total);
    });
    return total;
}
bool PlayerData::isMusicEnale() { return S().GetInt(keys::kMusic, 1) == 1; }
void PlayerData::saveMusicSetting(bool on) { PutInt(keys::kMusic, on ? 1 : 0); }
bool PlayerData::isSoundEnale() { return S().GetInt(keys::kSound, 1) == 1; }
void PlayerData::saveSoundSetting(bool on) { PutInt(keys::kSound, on ? 1 : 0); }
bool PlayerData::isTutorial() { return S().GetInt(keys::kTutorial, 0) == 1; }
void PlayerData::setTutorial(bool done) { PutInt(keys::kTutorial, done ? 1 : 0); }
int PlayerData::getHighNumber() { return S().GetInt(keys::kHighNumber, 0); }
bool PlayerData::saveHighNumber(int number) {
    bool saved = false;
    Atomically([&] {
        if (number <= getHighNumber()) return;
        PutInt(keys::kHighNumber, number);
        saved = true;
    });
    return saved;
}
int PlayerData::getBallSelected() { return S().GetInt(keys::kBallId, 0); }
void PlayerData::saveBallSelected(int ballId) { PutInt(keys::kBallId, ballId); }
bool PlayerData::isUnlockBall(int n) { return S().GetInt(keys::UnlockBall(n), 0) == 1; }
void PlayerData::unLockBall(int n) { PutInt(keys::UnlockBall(n), 1); }
bool PlayerData::isClickAdsID(int n) { return S().GetInt(keys::ClickAds(n), 0) != 0; }
void PlayerData::setClickAdsID(int n) { PutInt(keys::ClickAds(n), 1); }
std::string PlayerData::getSongName(std::string_view songId) {
    return S().GetString(keys::SongName(songId), "");
}
void PlayerData::setSongName(std::string_view songId, std::string_view name) {
    PutString(keys::SongName(songId), name);
}
std::string PlayerData::getSingerName(std::string_view songId) {
    return S().GetString(keys::SingerName(songId), "");
}
void PlayerData::setSingerName(std::string_view songId, std::string_view name) {
    PutString(keys::SingerName(songId), name);
}
std::string PlayerData::getListNewSongs() { return S().GetString(keys::kListNewSongId, ""); }
void PlayerData::setListNewSong(std::string_view list) { PutString(keys::kListNewSongId, list); }
std::string PlayerData::getListSongsExtra() { return S().GetString(keys::kListSongExtraId, ""); }
void PlayerData::setListSongsExtra(std::string_view list) {
    PutString(keys::kListSongExtraId, list);
}
void PlayerData::addSongExtra(std::string_view songId) {
    Atomically([&] {
        std::string list = getListSongsExtra();
        if (!list.empty()) list.push_back(',');
        list.append(songId);
        setListSongsExtra(list);
        S().SetInt(keys::kRecentAddNewSongs, 1);  // flushed with the next write
    });
}
void PlayerData::SetRecentAddNewSongsFlag(int flag) { PutInt(keys::kRecentAddNewSongs, flag); }
std::string PlayerData::getLastSongID() {
    return S().GetString(keys::kLastSongId, GameConstants::FIRST_SONG_ID);
}
void PlayerData::setLastSongID(std::string_view songId) { PutString(keys::kLastSongId, songId); }
std::string PlayerData::getGameData() { return S().GetString(keys::kGameData, ""); }
void PlayerData::saveGameData(std::string_view data) { PutString(keys::kGameData, data); }
bool PlayerData::canContinue() { return !getGameData().empty(); }
std::string PlayerData::getGameConfig() { return S().GetString(keys::kGameConfig, ""); }
void PlayerData::setGameConfig(std::string_view config) { PutString(keys::kGameConfig, config); }
bool PlayerData::isBanned() { return S().GetInt(keys::kIsBanned, 0) == 1; }
void PlayerData::setBannedStatus(int status) { PutInt(keys::kIsBanned, status); }
std::string PlayerData::getPushPlayerID() { return S().GetString(keys::kPushPlayerId, ""); }
void PlayerData::setPushPlayerID(std::string_view id) { PutString(keys::kPushPlayerId, id); }
int PlayerData::GetSongDataVersion() {
    return S().GetInt(keys::kSongDataVersion, GameConstants::SONG_DATA_VERSION);
}
void PlayerData::SetSongDataVersion(int version) { PutInt(keys::kSongDataVersion, version); }
int PlayerData::getListSongVersion() {
    return S().GetInt(keys::kListSongVersion, GameConstants::SONG_DATA_VERSION);
}
void PlayerData::setListSongVersion(int version) { PutInt(keys::kListSongVersion, version); }
int PlayerData::getNumberSongClient() {
    return S().GetInt(keys::kNumberSongClient, GameConstants::NUMBER_SONG_CLIENT);
}
void PlayerData::setNumberSongClient(int count) { PutInt(keys::kNumberSongClient, count); }

// ---- Binary file store ----

std::optional<std::vector<std::string>> PlayerData::GetListAllSongsFromServer() {
    return BinaryFileStore::Instance().LoadObject(keys::kListAllSongsFromServer);
}
bool PlayerData::SetListAllSongsFromServer(const std::vector<std::string>& ids) {
    return BinaryFileStore::Instance().SaveObject(ids, keys::kListAllSongsFromServer);
}
std::optional<std::vector<std::string>> PlayerData::GetListNewSongsFromServer() {
    return BinaryFileStore::Instance().LoadObject(keys::kListNewSongsFromServer);
}
bool PlayerData::SetListNewSongsFromServer(const std::vector<std::string>& ids) {
    return BinaryFileStore::Instance().SaveObject(ids, keys::kListNewSongsFromServer);
}

// ---- Platform ----

void PlayerData::openStore() { eng::OpenUrl(GameConstants::STORE_LINK); }

void PlayerData::SetLeaderboardSignIn(std::function<bool()> signIn) {
    LeaderboardSignIn() = std::move(signIn);
}
void PlayerData::ConnectToLeaderboardService() {
    if (IsConnectedLeaderboardService) return;
    bool ok = LeaderboardSignIn() ? LeaderboardSignIn()() : false;
    eng::LogInfo(std::string("Connected to leaderboard service :: ") + (ok ? "true" : "false"));
    IsConnectedLeaderboardService = ok;
}
