/*
 * Gives the player's stored progress as typed reads and writes over the keys of player_keys. Plain
 * setters go through Put, which saves after each write; changes that depend on a stored value run
 * inside Atomically and call other members there, so transactions nest, as when UnlockSong calls
 * setLastSongsUnlock. The song lists from the server go to the binary file store instead, and the
 * leaderboard sign-in is a function installed from outside.
 */
#include "core/player_data.h"

#include <algorithm>
#include <climits>

#include "core/binary_file_store.h"
#include "core/common_utils.h"
#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/player_keys.h"
#include "engine/platform/links.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"

namespace keys = player_keys;

namespace {

eng::SettingsStore& S() { return eng::Settings(); }

// A template because the keys hold numbers or text. Each call saves, so a member that makes three
// Puts asks for three saves.
template <class Key, class Value>
void Put(const Key& key, Value value) {
    key.Set(value);
    S().Save();
}
// A read-modify-write of stored values: lands whole, with nothing written in between.
void Atomically(const std::function<void()>& body) { S().Transaction(body); }

// The function-local static is made on first use, so installing a sign-in does not depend on the
// order in which files initialise their globals.
std::function<bool()>& LeaderboardSignIn() {
    static std::function<bool()> signIn;
    return signIn;
}

// 1 << 20 is 1,048,576 bytes; a text of exactly that size is still parsed.
constexpr std::size_t kMaxSongInfoBytes = 1u << 20;
constexpr int kMaxSongInfoDepth = 32;

}  // namespace

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "". Empty text gives
// an empty list, not a list with one empty id.
std::vector<std::string> PlayerData::SplitList(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // For the last piece comma is npos, and substr cuts the oversized length down to the end
        // of the text.
        out.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// ---- Songs ----

bool PlayerData::isSongUnlock(std::string_view songId) {
    return keys::kUnlockSong(songId).Get() > 0;
}
// Changes the status alone; UnlockSong is the call that also brings the recent list and the total
// along.
void PlayerData::setSongStatus(std::string_view songId, int status) {
    Put(keys::kUnlockSong(songId), status);
}

// Appends the id as the newest entry without looking for an earlier copy. UnlockSong calls it just
// for songs that were still locked, which keeps repeats out on that path.
void PlayerData::setLastSongsUnlock(std::string_view songId) {
    Atomically([&] {
    std::vector<std::string> list = getListLastSongsUnlock();
    std::string text;
    if (list.empty()) {
        text = songId;
    } else {
        // A full list loses its oldest id, at the front: with a maximum of 3, "a,b,c" and a new d
        // become "b,c,d".
        std::size_t first = static_cast<int>(list.size()) < GameConstants::LAST_SONGS_UNLOCK_MAX ? 0 : 1;
        for (std::size_t i = first; i < list.size(); ++i) text.append(list[i]).push_back(',');
        text.append(songId);
    }
    Put(keys::kLastSongsUnlock, text);
    });
}
std::vector<std::string> PlayerData::getListLastSongsUnlock() {
    return SplitList(keys::kLastSongsUnlock.Get());
}

void PlayerData::countTotalNumberSongUnlock() {
    Atomically([] {
        Put(keys::kTotalNumberSongUnlock, CommonUtils::AddClamped(getTotalNumberSongUnlock(), 1));
    });
}
int PlayerData::getTotalNumberSongUnlock() { return keys::kTotalNumberSongUnlock.Get(); }

int PlayerData::getNumberAdsOfSong(std::string_view songId) {
    return keys::kAdsSong(songId).Get();
}
void PlayerData::setNumberAdsOfSong(std::string_view songId, int count) {
    Put(keys::kAdsSong(songId), count);
}
int PlayerData::getNumberAdsNeedToUnLock(int n) { return GameConstants::AdsToUnlock(n); }
int PlayerData::getNumberStarNeedToUnLock(int n) { return GameConstants::StarsToUnlock(n); }

int PlayerData::getHighScore(std::string_view scoreKey) {
    return keys::kHighScore(scoreKey).Get();
}
bool PlayerData::saveHighScore(std::string_view scoreKey, int score) {
    bool saved = false;
    Atomically([&] {
        // Compared inside the transaction, so a better score cannot slip in between and be
        // overwritten. An equal score is no new best: with 500 stored, 500 returns false and 501
        // is written.
        if (score <= getHighScore(scoreKey)) return;
        Put(keys::kHighScore(scoreKey), score);
        saved = true;
    });
    return saved;
}
int PlayerData::getHighScoreStar(std::string_view songId) {
    return keys::kHighScoreStar(songId).Get();
}
bool PlayerData::saveHighScoreStar(std::string_view songId, int stars) {
    // Capped before the comparison, so with 3 stored a call with 5 returns false and writes
    // nothing.
    stars = std::min(stars, 3);
    bool saved = false;
    Atomically([&] {
        if (stars <= getHighScoreStar(songId)) return;
        Put(keys::kHighScoreStar(songId), stars);
        saved = true;
    });
    return saved;
}

bool PlayerData::isFavoriteSong(std::string_view songId) {
    return keys::kFavoriteSong(songId).Get() > 0;
}
void PlayerData::setFavoriteSong(std::string_view songId, bool favorite) {
    Put(keys::kFavoriteSong(songId), favorite ? 1 : 0);
}

void PlayerData::setSongInfo(std::string_view songId, std::string_view jsonText) {
    Put(keys::kSongInfo(songId), jsonText);
}
// setSongInfo stores its text unchecked, so the checks are made here on reading. Text that is
// missing, too large, too deeply nested, malformed or not an object gives nullopt, and all but the
// missing one leave a warning.
std::optional<nlohmann::json> PlayerData::getSongInfo(std::string_view songId) {
    std::string text = keys::kSongInfo(songId).Get();
    if (text.empty()) return std::nullopt;
    // Tested before parsing, so an oversized text costs no parsing work or memory for its tree.
    if (text.size() > kMaxSongInfoBytes) {
        eng::LogWarning("Stored song info too large: " + std::string(songId));
        return std::nullopt;
    }
    bool tooDeep = false;
    auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // The outermost object has depth 0, and returning false makes the parser drop the value.
        // The flag stays set, so whatever follows is dropped too and the tree stops growing.
        if (depth > kMaxSongInfoDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json j = nlohmann::json::parse(text, limit, /*allow_exceptions=*/false);
    // With exceptions off, malformed text comes back as a discarded value. Valid JSON such as 5 or
    // [] parses well and is turned away by is_object.
    if (tooDeep || j.is_discarded() || !j.is_object()) {
        eng::LogWarning("Stored song info is not a JSON object: " + std::string(songId));
        return std::nullopt;
    }
    return j;
}

// Status, recent list and total change in one transaction, so a song is never stored as unlocked
// without being counted.
void PlayerData::UnlockSong(std::string_view songId) {
    bool unlocked = false;
    Atomically([&] {
        // Tested inside the transaction, so unlocking a song twice counts it once.
        if (isSongUnlock(songId)) return;
        setSongStatus(songId, 1);
        setLastSongsUnlock(songId);
        countTotalNumberSongUnlock();
        unlocked = true;
    });
    // The list reloads after the transaction, when all three values are in place, and not at all
    // for a song that was already unlocked.
    if (!unlocked) return;
    // Holder and list may both be absent, for instance outside the menu; the unlock is stored all
    // the same.
    if (GameStatic* holder = GameStatic::ins.Get())
        if (ISongListView* list = holder->ListSongController()) list->reload();
}

// ---- Further stored values ----

int PlayerData::getPlayerCoin() { return keys::kPlayerCoin.Get(); }
void PlayerData::setPlayerCoin(int coin) { Put(keys::kPlayerCoin, coin); }
void PlayerData::addPlayerCoin(int coin) {
    // Read and write share the transaction; a change made between them would otherwise be lost.
    Atomically([&] { setPlayerCoin(CommonUtils::AddClamped(getPlayerCoin(), coin)); });
}
bool PlayerData::isInitPlayerCoin() { return keys::kInitPlayerCoinStatus.Get() > 0; }
void PlayerData::setInitPlayerCoinStatus(int status) {
    Put(keys::kInitPlayerCoinStatus, status);
}
int PlayerData::getNumDiamond() { return keys::kNumDiamond.Get(); }
// Returns the new total as computed inside the transaction: 10 stored and 5 added give 15.
int PlayerData::addDiamond(int count) {
    int total = 0;
    Atomically([&] {
        total = CommonUtils::AddClamped(getNumDiamond(), count);
        Put(keys::kNumDiamond, total);
    });
    return total;
}
// Exactly 1 means on here, while isSongUnlock accepts any positive number and isClickAdsID
// anything but 0.
bool PlayerData::isMusicEnale() { return keys::kMusic.Get() == 1; }
void PlayerData::saveMusicSetting(bool on) { Put(keys::kMusic, on ? 1 : 0); }
bool PlayerData::isSoundEnale() { return keys::kSound.Get() == 1; }
void PlayerData::saveSoundSetting(bool on) { Put(keys::kSound, on ? 1 : 0); }
bool PlayerData::isTutorial() { return keys::kTutorial.Get() == 1; }
void PlayerData::setTutorial(bool done) { Put(keys::kTutorial, done ? 1 : 0); }
int PlayerData::getHighNumber() { return keys::kHighNumber.Get(); }
// Follows the rule of saveHighScore, but with a single value for the whole game.
bool PlayerData::saveHighNumber(int number) {
    bool saved = false;
    Atomically([&] {
        if (number <= getHighNumber()) return;
        Put(keys::kHighNumber, number);
        saved = true;
    });
    return saved;
}
int PlayerData::getBallSelected() { return keys::kBallId.Get(); }
void PlayerData::saveBallSelected(int ballId) { Put(keys::kBallId, ballId); }
bool PlayerData::isUnlockBall(int n) { return keys::kUnlockBall(n).Get() == 1; }
// Takes no status, so this pair of calls offers no way to lock a ball again.
void PlayerData::unLockBall(int n) { Put(keys::kUnlockBall(n), 1); }
bool PlayerData::isClickAdsID(int n) { return keys::kClickAds(n).Get() != 0; }
void PlayerData::setClickAdsID(int n) { Put(keys::kClickAds(n), 1); }
std::string PlayerData::getSongName(std::string_view songId) {
    return keys::kSongName(songId).Get();
}
void PlayerData::setSongName(std::string_view songId, std::string_view name) {
    Put(keys::kSongName(songId), name);
}
std::string PlayerData::getSingerName(std::string_view songId) {
    return keys::kSingerName(songId).Get();
}
void PlayerData::setSingerName(std::string_view songId, std::string_view name) {
    Put(keys::kSingerName(songId), name);
}
std::string PlayerData::getListNewSongs() { return keys::kListNewSongId.Get(); }
void PlayerData::setListNewSong(std::string_view list) { Put(keys::kListNewSongId, list); }
// Gives the joined text as stored; SplitList turns it into ids.
std::string PlayerData::getListSongsExtra() { return keys::kListSongExtraId.Get(); }
void PlayerData::setListSongsExtra(std::string_view list) {
    Put(keys::kListSongExtraId, list);
}
// Does not look for the id first, so adding "a" twice gives "a,a".
void PlayerData::addSongExtra(std::string_view songId) {
    Atomically([&] {
        std::string list = getListSongsExtra();
        // The comma goes in only between ids, since SplitList would read a leading one as an empty
        // first id.
        if (!list.empty()) list.push_back(',');
        list.append(songId);
        setListSongsExtra(list);
        // Set within the same transaction, so the flag and the longer list appear together.
        keys::kRecentAddNewSongs.Set(1);  // flushed with the next write
    });
}
void PlayerData::SetRecentAddNewSongsFlag(int flag) { Put(keys::kRecentAddNewSongs, flag); }
std::string PlayerData::getLastSongID() {
    return keys::kLastSongId.Get();
}
void PlayerData::setLastSongID(std::string_view songId) { Put(keys::kLastSongId, songId); }
std::string PlayerData::getGameData() { return keys::kGameData.Get(); }
void PlayerData::saveGameData(std::string_view data) { Put(keys::kGameData, data); }
// Saving empty game data is therefore the way to say there is nothing to continue.
bool PlayerData::canContinue() { return !getGameData().empty(); }
std::string PlayerData::getGameConfig() { return keys::kGameConfig.Get(); }
void PlayerData::setGameConfig(std::string_view config) { Put(keys::kGameConfig, config); }
// Only a status of exactly 1 reads as banned, though the setter stores any number.
bool PlayerData::isBanned() { return keys::kIsBanned.Get() == 1; }
void PlayerData::setBannedStatus(int status) { Put(keys::kIsBanned, status); }
std::string PlayerData::getPushPlayerID() { return keys::kPushPlayerId.Get(); }
void PlayerData::setPushPlayerID(std::string_view id) { Put(keys::kPushPlayerId, id); }
int PlayerData::GetSongDataVersion() {
    return keys::kSongDataVersion.Get();
}
// Not compared with the stored version, so a lower number replaces a higher one.
void PlayerData::SetSongDataVersion(int version) { Put(keys::kSongDataVersion, version); }
int PlayerData::getListSongVersion() {
    return keys::kListSongVersion.Get();
}
void PlayerData::setListSongVersion(int version) { Put(keys::kListSongVersion, version); }
int PlayerData::getNumberSongClient() {
    return keys::kNumberSongClient.Get();
}
void PlayerData::setNumberSongClient(int count) { Put(keys::kNumberSongClient, count); }

// ---- Binary file store ----

std::optional<std::vector<std::string>> PlayerData::GetListAllSongsFromServer() {
    // Kept outside the settings store, so Atomically does not cover these lists.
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

// Replaces the function installed before; an empty one makes the next attempt fail.
void PlayerData::SetLeaderboardSignIn(std::function<bool()> signIn) {
    LeaderboardSignIn() = std::move(signIn);
}
void PlayerData::ConnectToLeaderboardService() {
    // After a success later calls return here; after a failure the flag stays false, so the next
    // call tries again.
    if (IsConnectedLeaderboardService) return;
    // With no sign-in installed the attempt counts as failed.
    bool ok = LeaderboardSignIn() ? LeaderboardSignIn()() : false;
    eng::LogInfo(std::string("Connected to leaderboard service :: ") + (ok ? "true" : "false"));
    IsConnectedLeaderboardService = ok;
}
