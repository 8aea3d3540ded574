/*
 * Tests the saved player state (scores, unlocks, currencies, flags, song lists) and the scene
 * holder through which an unlock reaches the song list on screen. The base fixture installs a
 * recording settings store and default tuning values, so a test can compare what a call wrote as
 * well as what it returned. A derived fixture adds a scratch data folder for the lists kept in
 * files. Tests with scene objects create a local engine first, then the objects, and some run
 * frames. Settings, tuning values, data folder, URL opener and sign-in callback are shared by the
 * process, so what a test replaces has to be put back.
 */
#include "core/player_data.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/player_keys.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/object/game_object.h"
#include "engine/platform/links.h"
#include "engine/store/files.h"
#include "support/recording_settings.h"

namespace {

namespace keys = player_keys;

// Base fixture. The tuning values are reset on both sides of a test because some tests assign to
// them directly, and a changed limit or version would otherwise leak into the next test.
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        store = &test_support::InstallRecordingSettings();
    }
    void TearDown() override {
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }
    // Points at the settings installed by SetUp, so it must not be used after TearDown has
    // replaced them.
    test_support::RecordingSettings* store = nullptr;
};

TEST_F(PlayerDataTest, SaveHighScoreStoresOnlyAGreaterScore) {
    struct Case {
        std::optional<int> stored;
        int score;
        bool saved;
        int after;
    };
    const Case cases[] = {
        {std::nullopt, 120, true, 120},  // first positive score on a fresh key
        {std::nullopt, 0, false, 0},     // not above the default
        {100, 100, false, 100},          // equal
        {100, 99, false, 100},           // lower
        {100, 101, true, 101},
    };
    for (const Case& c : cases) {
        // The cases share one key, so it is removed first. Without this the second nullopt case
        // would start from the 120 that the first one stored.
        eng::Settings().DeleteAll();
        if (c.stored) keys::kHighScore("song-a").Set(*c.stored);
        // Cleared after the setup write, so that the count below sees the writes of saveHighScore
        // alone.
        store->writes.clear();
        SCOPED_TRACE(c.score);
        EXPECT_EQ(PlayerData::saveHighScore("song-a", c.score), c.saved);
        EXPECT_EQ(PlayerData::getHighScore("song-a"), c.after);
        // A refused score leaves the key untouched.
        EXPECT_EQ(store->writes.size(), c.saved ? 1u : 0u);
    }
}

TEST_F(PlayerDataTest, SaveHighScoreStarCapsAtThreeAndStoresOnlyMore) {
    struct Case {
        int stored, stars;
        bool saved;
        int after;
    };
    // The cap comes before the comparison: 5 stars over a stored 3 become 3 against 3 and are
    // refused, while 5 over 0 are stored as 3.
    const Case cases[] = {
        {0, 5, true, 3}, {3, 5, false, 3}, {1, 2, true, 2}, {2, 2, false, 2},
        {2, 1, false, 2}, {0, 0, false, 0},
    };
    for (const Case& c : cases) {
        keys::kHighScoreStar("s").Set(c.stored);
        store->writes.clear();
        SCOPED_TRACE(testing::Message() << c.stored << " <- " << c.stars);
        EXPECT_EQ(PlayerData::saveHighScoreStar("s", c.stars), c.saved);
        EXPECT_EQ(PlayerData::getHighScoreStar("s"), c.after);
        EXPECT_EQ(store->writes.size(), c.saved ? 1u : 0u);
    }
}

TEST_F(PlayerDataTest, RecentUnlockListKeepsTheNewestEntries) {
    struct Case {
        int max;
        const char* before;
        const char* id;
        const char* after;
    };
    const Case cases[] = {
        {2, "", "a", "a"},  // never ",a"
        {2, "a", "b", "a,b"},
        {2, "a,b", "c", "b,c"},  // the oldest goes
        {2, "a", "a", "a,a"},    // the same id may appear twice
        {3, "a,b", "c", "a,b,c"},
        {1, "a", "b", "b"},
    };
    for (const Case& c : cases) {
        // The limit is read at the call, so a case can change it. With a limit of 2, adding c to
        // "a,b" makes three entries and drops a from the front, which leaves "b,c".
        GameConstants::LAST_SONGS_UNLOCK_MAX = c.max;
        keys::kLastSongsUnlock.Set(c.before);
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.id);
        PlayerData::setLastSongsUnlock(c.id);
        EXPECT_EQ(keys::kLastSongsUnlock.Get(), c.after);
    }
}

TEST_F(PlayerDataTest, SplitListKeepsEmptyEntries) {
    EXPECT_TRUE(PlayerData::SplitList("").empty());
    EXPECT_EQ(PlayerData::SplitList("a"), (std::vector<std::string>{"a"}));
    // An empty entry between or after commas is kept, so positions in the list stay true to the
    // stored text. The empty text is the exception: it gives no entries, not one empty entry.
    EXPECT_EQ(PlayerData::SplitList("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(PlayerData::SplitList("a,"), (std::vector<std::string>{"a", ""}));
}

TEST_F(PlayerDataTest, SongInfoGivesAnObjectOrNothing) {
    struct Case {
        const char* stored;
        bool hasValue;
    };
    // Valid JSON with objects nested 200 deep, which is still expected to give nothing: depth
    // alone is a reason to refuse a text. The string is declared before the cases because one of
    // them keeps its c_str() pointer.
    std::string deep = "1";
    for (int i = 0; i < 200; ++i) deep = "{\"a\":" + deep + "}";
    const Case cases[] = {
        {"", false},
        {R"({"id":"a","costAds":2})", true},
        {"{not json", false},
        {"[1,2]", false},
        {"42", false},
        {deep.c_str(), false},
    };
    for (const Case& c : cases) {
        // Written through the key and not through setSongInfo, so the reader meets malformed texts
        // just as a stored file could hold them.
        keys::kSongInfo("a").Set(c.stored);
        SCOPED_TRACE(c.stored);
        auto info = PlayerData::getSongInfo("a");
        EXPECT_EQ(info.has_value(), c.hasValue);
    }
    PlayerData::setSongInfo("a", R"({"id":"a","costAds":2})");
    EXPECT_EQ((*PlayerData::getSongInfo("a"))["costAds"], 2);
}

TEST_F(PlayerDataTest, DefaultsAndFlagRules) {
    EXPECT_TRUE(PlayerData::isMusicEnale());
    EXPECT_TRUE(PlayerData::isSoundEnale());
    EXPECT_FALSE(PlayerData::isTutorial());
    // These defaults follow the tuning values and are not fixed numbers here, so changing a
    // shipped default does not break the test.
    EXPECT_EQ(PlayerData::getLastSongID(), GameConstants::FIRST_SONG_ID);
    EXPECT_EQ(PlayerData::GetSongDataVersion(), GameConstants::SONG_DATA_VERSION);
    EXPECT_EQ(PlayerData::getListSongVersion(), GameConstants::SONG_DATA_VERSION);
    EXPECT_EQ(PlayerData::getNumberSongClient(), GameConstants::NUMBER_SONG_CLIENT);
    EXPECT_EQ(PlayerData::getPushPlayerID(), "");
    EXPECT_FALSE(PlayerData::canContinue());

    // "Exactly 1" flags against "greater than 0" flags.
    keys::kMusic.Set(2);
    keys::kUnlockBall(4).Set(2);
    keys::kIsBanned.Set(2);
    // A value of -1 still reads as clicked, so this flag follows neither a strict "exactly 1" nor
    // a "greater than 0" rule.
    keys::kClickAds(1).Set(-1);
    keys::kUnlockSong("x").Set(2);
    keys::kFavoriteSong("x").Set(3);
    EXPECT_FALSE(PlayerData::isMusicEnale());
    EXPECT_FALSE(PlayerData::isUnlockBall(4));
    EXPECT_FALSE(PlayerData::isBanned());
    EXPECT_TRUE(PlayerData::isClickAdsID(1));
    EXPECT_TRUE(PlayerData::isSongUnlock("x"));
    EXPECT_TRUE(PlayerData::isFavoriteSong("x"));

    // 0 is not above the default of 0, and the second 7 only equals the stored 7, so both are
    // refused.
    EXPECT_FALSE(PlayerData::saveHighNumber(0));
    EXPECT_TRUE(PlayerData::saveHighNumber(7));
    EXPECT_FALSE(PlayerData::saveHighNumber(7));
    // addDiamond returns the new total, not the amount added, and takes negative amounts: 0 + 5
    // gives 5, then 5 - 2 gives 3.
    EXPECT_EQ(PlayerData::addDiamond(5), 5);
    EXPECT_EQ(PlayerData::addDiamond(-2), 3);
    PlayerData::setPlayerCoin(10);
    PlayerData::addPlayerCoin(5);
    EXPECT_EQ(PlayerData::getPlayerCoin(), 15);
}

TEST_F(PlayerDataTest, AddSongExtraAppendsWithCommaAndRaisesTheRecentFlag) {
    PlayerData::addSongExtra("a");
    PlayerData::addSongExtra("b");
    // The first id goes in without a comma in front and the second is appended after it, so the
    // order is the order of adding.
    EXPECT_EQ(PlayerData::getListSongsExtra(), "a,b");
    EXPECT_EQ(keys::kRecentAddNewSongs.Get(), 1);
}

TEST_F(PlayerDataTest, OpenStoreOpensTheStoreLink) {
    std::string opened;
    eng::SetUrlOpener([&](std::string_view url) { opened = url; });
    PlayerData::openStore();
    // The opener holds a reference to the local string, so it has to be removed before this
    // function returns.
    eng::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, GameConstants::STORE_LINK);
}

TEST_F(PlayerDataTest, LeaderboardSignInRunsUntilItSucceeds) {
    int attempts = 0;
    bool answer = false;
    PlayerData::IsConnectedLeaderboardService = false;
    // The callback reads answer by reference, which lets the test turn a failing sign-in into a
    // succeeding one without installing it again.
    PlayerData::SetLeaderboardSignIn([&] { ++attempts; return answer; });
    PlayerData::ConnectToLeaderboardService();
    EXPECT_FALSE(PlayerData::IsConnectedLeaderboardService);
    answer = true;
    PlayerData::ConnectToLeaderboardService();
    PlayerData::ConnectToLeaderboardService();
    EXPECT_TRUE(PlayerData::IsConnectedLeaderboardService);
    // Three calls but two attempts: the first fails, the second succeeds, and the third finds the
    // connected flag set and does not ask again.
    EXPECT_EQ(attempts, 2);
    // Both the callback, which refers to locals of this test, and the connected flag are static
    // and would outlive the test.
    PlayerData::SetLeaderboardSignIn(nullptr);
    PlayerData::IsConnectedLeaderboardService = false;
}

// ---- The server song lists live in the binary file store ----

class ServerListsTest : public PlayerDataTest {
protected:
    // The base part runs first and is torn down last. The previous data folder is remembered
    // before it is replaced, so that TearDown can restore it.
    void SetUp() override {
        PlayerDataTest::SetUp();
        previous = eng::DataFolder();
        // The process id keeps test processes that run side by side out of each other's folders. A
        // folder left behind under the same id is removed before use.
        folder = std::filesystem::temp_directory_path() /
                 ("player_data_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        eng::SetDataFolder(folder);
    }
    void TearDown() override {
        // The data folder is pointed back before the scratch one is deleted, so the store is not
        // left on a folder that no longer exists.
        eng::SetDataFolder(previous);
        std::filesystem::remove_all(folder);
        PlayerDataTest::TearDown();
    }
    std::filesystem::path folder, previous;
};

TEST_F(ServerListsTest, ListsRoundTripUnderTheirOwnNames) {
    // A list that was not saved yet gives no value, which a caller can tell apart from a saved
    // empty list.
    EXPECT_FALSE(PlayerData::GetListAllSongsFromServer().has_value());
    EXPECT_FALSE(PlayerData::GetListNewSongsFromServer().has_value());

    const std::vector<std::string> all = {"a", "b", "c"};
    const std::vector<std::string> fresh = {"c"};
    ASSERT_TRUE(PlayerData::SetListAllSongsFromServer(all));
    ASSERT_TRUE(PlayerData::SetListNewSongsFromServer(fresh));
    // Both lists are written before either is read, so two lists sharing one file would show up
    // here as a wrong first list.
    EXPECT_EQ(PlayerData::GetListAllSongsFromServer(), all);
    EXPECT_EQ(PlayerData::GetListNewSongsFromServer(), fresh);
    EXPECT_TRUE(std::filesystem::exists(folder / "list_all_songs_from_server.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "list_new_songs_from_server.dat"));
}

// ---- Unlocking, with and without the scene's song list ----

class CountingList : public eng::Component, public ISongListView {
public:
    // Stands in for the list on screen and counts the calls, which is enough to tell whether an
    // unlock asked for a reload.
    void reload() override { ++reloads; }
    int reloads = 0;
};

TEST_F(PlayerDataTest, UnlockSongCountsOnlyALockedSong) {
    PlayerData::UnlockSong("a");
    PlayerData::UnlockSong("a");
    EXPECT_TRUE(PlayerData::isSongUnlock("a"));
    EXPECT_EQ(PlayerData::getTotalNumberSongUnlock(), 1);
    // The second call adds no further "a" here, although setLastSongsUnlock on its own accepts the
    // same id twice. The guard is UnlockSong's check that the song is still locked.
    EXPECT_EQ(keys::kLastSongsUnlock.Get(), "a");

    // Unlocked some other way first: nothing more to count.
    PlayerData::setSongStatus("b", 1);
    PlayerData::UnlockSong("b");
    EXPECT_EQ(PlayerData::getTotalNumberSongUnlock(), 1);
    EXPECT_EQ(keys::kLastSongsUnlock.Get(), "a");
}

// A group of writes that belongs together has to land together. If the unlock flag were saved
// without the total, a later UnlockSong would see the song as unlocked and the total would stay
// one short.
TEST_F(PlayerDataTest, EachReadModifyWriteIsOneTransaction) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> written;  // in one transaction, in this order
    };
    // The expected texts are built from the key constants, because the source scan in
    // player_keys_test.cpp also reads this file and reports a key such as the unlock prefix when
    // it is spelled as a literal.
    const std::string unlockKey(keys::kUnlockSong("s").name());
    const std::string totalKey(keys::kTotalNumberSongUnlock.name());
    const std::string lastKey(keys::kLastSongsUnlock.name());
    const Case cases[] = {
        {"unlock a song", [] { PlayerData::UnlockSong("s"); },
         {unlockKey + "=1", lastKey + "=s", totalKey + "=1"}},
        {"add coins", [] { PlayerData::addPlayerCoin(5); },
         {std::string(keys::kPlayerCoin.name()) + "=5"}},
        {"add diamonds", [] { PlayerData::addDiamond(2); },
         {std::string(keys::kNumDiamond.name()) + "=2"}},
        {"count an unlock", [] { PlayerData::countTotalNumberSongUnlock(); }, {totalKey + "=1"}},
        {"high score", [] { PlayerData::saveHighScore("k", 9); },
         {std::string(keys::kHighScore("k").name()) + "=9"}},
        {"high score star", [] { PlayerData::saveHighScoreStar("s", 2); },
         {std::string(keys::kHighScoreStar("s").name()) + "=2"}},
        {"high number", [] { PlayerData::saveHighNumber(4); },
         {std::string(keys::kHighNumber.name()) + "=4"}},
        {"extra song", [] { PlayerData::addSongExtra("x"); },
         {std::string(keys::kListSongExtraId.name()) + "=x",
          std::string(keys::kRecentAddNewSongs.name()) + "=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is emptied before the two logs are cleared, so they start empty whatever the
        // reset itself recorded.
        eng::Settings().DeleteAll();
        store->writes.clear();
        store->transactions.clear();
        c.run();
        ASSERT_EQ(store->transactions.size(), 1u);
        // The two comparisons work as a pair: the first fixes the content and order of the
        // transaction, the second fails if the same call wrote something before or after it.
        EXPECT_EQ(store->transactions[0], c.written);
        EXPECT_EQ(store->writes, c.written) << "nothing written outside it";
    }
}

TEST_F(PlayerDataTest, StoredTotalsSaturateAtTheLargestInt) {
    keys::kPlayerCoin.Set(INT_MAX - 1);
    // INT_MAX - 1 plus 70500 does not fit an int, so the sum has to stop at INT_MAX and not wrap
    // to a negative balance.
    PlayerData::addPlayerCoin(70500);
    EXPECT_EQ(PlayerData::getPlayerCoin(), INT_MAX);
    keys::kNumDiamond.Set(INT_MAX);
    EXPECT_EQ(PlayerData::addDiamond(1), INT_MAX);
    keys::kTotalNumberSongUnlock.Set(INT_MAX);
    PlayerData::countTotalNumberSongUnlock();
    EXPECT_EQ(PlayerData::getTotalNumberSongUnlock(), INT_MAX);
    EXPECT_TRUE(PlayerData::saveHighScore("k", INT_MAX));
    EXPECT_FALSE(PlayerData::saveHighScore("k", INT_MAX));
    EXPECT_EQ(PlayerData::getHighScore("k"), INT_MAX);

    eng::Engine engine;
    keys::kNumberTimePlayGame.Set(INT_MAX);
    eng::CreateObject("holder")->AddComponent<GameStatic>();
    // The holder would raise the game-start count during this frame. At INT_MAX the stored value
    // has to stay as it is.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(keys::kNumberTimePlayGame.Get(), INT_MAX);
}

TEST_F(PlayerDataTest, UnlockSongReloadsTheScenesSongList) {
    eng::Engine engine;
    eng::GameObject* holderObject = eng::CreateObject("holder");
    GameStatic* holder = holderObject->AddComponent<GameStatic>();
    auto* list = eng::CreateObject("list")->AddComponent<CountingList>();
    // The holder takes the list as a handle to a plain Component, while reload belongs to the
    // list's other base, ISongListView.
    holder->listSongController = list->Self<eng::Component>();
    ASSERT_EQ(GameStatic::ins.Get(), holder);

    PlayerData::UnlockSong("a");
    PlayerData::UnlockSong("a");
    // One reload for two calls: the second finds the song unlocked and leaves the list alone.
    EXPECT_EQ(list->reloads, 1);

    // Only the list is destroyed. The holder stays with a handle to an object that is gone, and
    // the unlock still has to save and count.
    eng::Destroy(&list->gameObject());
    PlayerData::UnlockSong("b");  // the list is gone: nothing to reload, no crash
    EXPECT_TRUE(PlayerData::isSongUnlock("b"));
    EXPECT_EQ(PlayerData::getTotalNumberSongUnlock(), 2);
}

TEST_F(PlayerDataTest, HolderIsTheLatestEnabledAndAbsentOnceDestroyed) {
    eng::Engine engine;
    auto* first = eng::CreateObject("first")->AddComponent<GameStatic>();
    EXPECT_EQ(GameStatic::ins.Get(), first);
    auto* second = eng::CreateObject("second")->AddComponent<GameStatic>();
    EXPECT_EQ(GameStatic::ins.Get(), second);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(second->isFirstTime);
    eng::Destroy(&second->gameObject());
    // Destroying the latest holder does not hand the role back to the first one, although that one
    // still exists. Callers therefore have to allow for no holder.
    EXPECT_FALSE(GameStatic::ins);
}

// Every scene brings its holder, but the game-start count rises once per start of the game:
// scenes loaded again and again (a replay, the next song) count nothing more.
TEST_F(PlayerDataTest, TheGameStartCountRisesOncePerStartOfTheGame) {
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // A new engine per pass stands for a new start, while the settings store belongs to the
        // fixture and keeps its count. That is why the expected number equals the pass: 1 after
        // each of the first four loads, 2 after the next four.
        eng::Engine engine;  // the game starts
        eng::SceneManager::RegisterScene("Holder", [](eng::Scene&) {
            eng::CreateObject("holder")->AddComponent<GameStatic>();
        });
        // One load would not tell a count per start from a count per scene. With a count per
        // scene, the second load would already read 2.
        for (int load = 0; load < 4; ++load) {
            ASSERT_TRUE(eng::SceneManager::LoadScene("Holder"));
            engine.RunFrames(3);
            ASSERT_TRUE(GameStatic::ins);
            EXPECT_EQ(keys::kNumberTimePlayGame.Get(), start) << "load " << load;
        }
    }
}

}  // namespace
