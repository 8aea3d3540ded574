/*
 * Checks LevelRules directly, with no controller: building the working song list, moving through
 * it in story, free play and event mode, and storing unlocks and high scores. The usual path is to
 * set a catalogue, call UpdateListSong, start a game, then alternate AddScore and NextSong, with
 * currentSongId as the index into the list. Settings go to a recording store, so tests can check
 * which keys were written, in what order and in which transaction, as well as the stored values.
 * Set-up writes are cleared from that record before the step under test.
 */
#include "catalogue/level_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "catalogue/rhythm_data.h"
#include "core/player_keys.h"
#include "engine/base/log.h"
#include "level_test_support.h"
#include "support/recording_settings.h"

namespace {

using level_test::Catalogue;
using level_test::Ids;
using level_test::Weeks;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;
namespace keys = player_keys;

// A write as the recording store lists it.
std::string Wrote(const eng::MadeKey<int>& key, int value) {
    // The text must match the store's own "name=value" form, because tests compare the strings
    // directly.
    return std::string(key.name()) + "=" + std::to_string(value);
}
// An empty event id gives the key used outside events, so one song id can hold separate scores for
// the story and for an event.
eng::MadeKey<int> SongScore(std::string_view eventId, std::string_view songId) {
    return keys::kHighScore(keys::SongScoreKey(eventId, songId));
}
eng::MadeKey<int> StoryScore(std::string_view eventId) {
    return keys::kHighScore(keys::StoryScoreKey(eventId));
}
eng::MadeKey<int> WeekScore(std::string_view eventId, int week) {
    return keys::kHighScore(keys::WeekScoreKey(eventId, week));
}

class LevelRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        // The store is owned by the settings system; this pointer is good only until TearDown
        // installs null.
        store = &test_support::InstallRecordingSettings();
    }
    void TearDown() override {
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }
    // Weeks 0: t0 t1 | 1: a b c | 2: d e
    void UseStandardCatalogue() {
        // Seven songs give indices 0 to 6: week 1 starts at index 2 and week 2 at index 5.
        rules.songData = Catalogue({{"t0", 0, "Ava"}, {"t1", 0, "Ava"}, {"a", 1, "Bo"},
                                    {"b", 1, "Bo"}, {"c", 1, "Bo"}, {"d", 2, "Cy"},
                                    {"e", 2, "Cy"}});
        // Assigning songData alone leaves the old listSong in place; the list has to be rebuilt
        // after each change of catalogue.
        rules.UpdateListSong();
        store->writes.clear();
    }
    LevelRules rules;
    test_support::RecordingSettings* store = nullptr;
};

// ---- Building the working list ----

TEST_F(LevelRulesTest, UpdateListSongOrdersWeeksAndRenumbersThem) {
    struct Case {
        const char* what;
        // Decimal digits read left to right, where digit n selects catalogue week n - 1. Weeks
        // that no digit selects follow in catalogue order.
        int order;
        std::vector<level_test::SongSpec> catalogue;
        Strings ids;
        // Week numbers after the rebuild: each run of songs from one week gets the next number,
        // counting from 0.
        Ints weeks;
    };
    // Traced for 103: digit 1 takes week 0 (a), 0 takes nothing, 3 takes week 2 (c), then the
    // unselected b and d follow. The four runs become weeks 0, 1, 2 and 3, so d changes from week
    // 5 to week 3.
    const Case cases[] = {
        {"default order, then other weeks (9 and above) in catalogue order",
         123456789,
         {{"c", 2}, {"a", 0}, {"x", 12}, {"b", 1}, {"d", 0}, {"y", 9}},
         {"a", "d", "b", "c", "x", "y"},
         {0, 0, 1, 2, 3, 4}},
        {"week order 213", 213, {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}},
         {"b", "a", "c", "d"}, {0, 1, 2, 3}},
        {"a repeated digit takes the week twice", 11, {{"a", 0}, {"b", 1}},
         {"a", "a", "b"}, {0, 0, 1}},
        {"digit 0 selects nothing; gaps close up", 103, {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 5}},
         {"a", "c", "b", "d"}, {0, 1, 2, 3}},
        {"non-digits are skipped", -21, {{"a", 0}, {"b", 1}, {"c", 2}},
         {"b", "a", "c"}, {0, 1, 2}},
        // The list holds the catalogue's own records: the second run of "a" renumbers the
        // record that the first run holds too.
        {"separated runs of one week", 121, {{"a", 0}, {"b", 1}}, {"a", "b", "a"}, {2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameConstants::SDWEEKSRT = c.order;
        // Each case needs a fresh catalogue, since renumbering writes into the records themselves.
        rules.songData = Catalogue(c.catalogue);
        rules.UpdateListSong();
        EXPECT_EQ(Ids(rules.listSong), c.ids);
        EXPECT_EQ(Weeks(rules.listSong), c.weeks);
        for (const auto& song : rules.listSong)  // the catalogue's own records
            EXPECT_NE(std::find(rules.songData->listSong.begin(), rules.songData->listSong.end(),
                                song),
                      rules.songData->listSong.end());
    }
}

TEST_F(LevelRulesTest, RebuildingTwiceGivesTheSameOrder) {
    for (int order : {213, 123456789, 321}) {
        SCOPED_TRACE(order);
        GameConstants::SDWEEKSRT = order;
        rules.songData = Catalogue({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 1}, {"e", 4}});
        rules.UpdateListSong();
        const Strings ids = Ids(rules.listSong);
        const Ints weeks = Weeks(rules.listSong);
        // The first build has overwritten the week numbers, so the second must still order by the
        // catalogue's original weeks. For 213 the first build gives b d a c e with weeks 0 0 1 2
        // 3; applying 213 to those new numbers would give a b d c e instead.
        rules.UpdateListSong();
        EXPECT_EQ(Ids(rules.listSong), ids);
        EXPECT_EQ(Weeks(rules.listSong), weeks);
    }
}

TEST_F(LevelRulesTest, EventModeUsesTheEventCatalogueAsItIs) {
    UseStandardCatalogue();
    rules.eventSongData = Catalogue({{"x", 0}, {"y", 3}});
    // The mode decides which catalogue UpdateListSong reads, so it must be set before the call.
    rules.gameMode = GameMode::EventMode;
    rules.UpdateListSong();
    EXPECT_EQ(Ids(rules.listSong), (Strings{"x", "y"}));
    EXPECT_EQ(Weeks(rules.listSong), (Ints{0, 3})) << "not renumbered";
    EXPECT_EQ(rules.listSong[1], rules.eventSongData->listSong[1]) << "shared, not copied";
}

TEST_F(LevelRulesTest, AnEmptyListGivesNothingAndLogs) {
    eng::LogCapture log;
    rules.UpdateListSong();  // no catalogue at all
    EXPECT_TRUE(rules.listSong.empty());
    EXPECT_EQ(rules.GetCurrentSong(), nullptr);
    EXPECT_EQ(rules.NextSong(), nullptr);
    EXPECT_EQ(rules.ReplaySong(), nullptr);
    EXPECT_EQ(rules.PreviousSong(), nullptr);
    EXPECT_EQ(rules.SetRandomSong(), nullptr);
    EXPECT_EQ(rules.GetMaxWeekLocal(), 0);
    EXPECT_TRUE(rules.GetListWeekName().empty());
    EXPECT_FALSE(rules.StartGame(GameMode::StoryMode, "a", false));
    EXPECT_FALSE(rules.StartGame(GameMode::FreePlay, "a", false));
    // With no current song there is nothing to credit, so the total stays 0.
    rules.AddScore(10);
    EXPECT_EQ(rules.currentScore, 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No song data"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Can not find level id a"));
}

// ---- Starting a game ----

TEST_F(LevelRulesTest, StartGameByModeAndId) {
    UseStandardCatalogue();
    struct Case {
        const char* what;
        GameMode mode;
        const char* id;
        int weekBefore;
        bool ok;
        int index;
        int weekAfter;
    };
    // A failed start still moves the index to 0. An unknown id also sets the week to 0, that of
    // t0, while a story week without songs keeps its number, as with 7 here.
    const Case cases[] = {
        {"free play by id", GameMode::FreePlay, "b", 0, true, 3, 1},
        {"free play, unknown id", GameMode::FreePlay, "zz", 2, false, 0, 0},
        {"story: the week's first song, whatever the id", GameMode::StoryMode, "e", 1, true, 2, 1},
        {"story, a week without songs", GameMode::StoryMode, "a", 7, false, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules.currentWeek = c.weekBefore;
        // These leftovers from an earlier game are set on purpose, so that the checks below show
        // what StartGame clears and what it keeps.
        rules.currentSongId = 5;
        rules.isSwapCharacter = true;
        rules.currentScore = rules.weekScore = 9;
        eng::LogCapture log;
        EXPECT_EQ(rules.StartGame(c.mode, c.id, true), c.ok);
        EXPECT_EQ(rules.gameMode, c.mode);
        EXPECT_TRUE(rules.isTryWeek);
        EXPECT_EQ(rules.currentSongId, c.index);
        EXPECT_EQ(rules.currentWeek, c.weekAfter);
        // A character swap survives only into free play; the other modes reset it.
        EXPECT_EQ(rules.isSwapCharacter, c.mode == GameMode::FreePlay);
        EXPECT_EQ(rules.currentScore, 0);
        EXPECT_EQ(rules.weekScore, 0);
        // -1 means that the week total belongs to no week yet, so the first score starts it
        // afresh.
        EXPECT_EQ(rules.weekScoreWeek, -1);
        EXPECT_EQ(log.Contains(eng::LogLevel::Error, "Can not find level id zz"),
                  std::string(c.id) == "zz");
    }
}

TEST_F(LevelRulesTest, EventStartFindsTheSongByIdAndWeek) {
    rules.eventSongData = Catalogue({{"x", 0}, {"y", 0}, {"x", 1}, {"z", 1}});
    rules.gameMode = GameMode::EventMode;
    rules.UpdateListSong();
    // The event start uses this week and not the id it is given. Week 1 opens with x at index 2,
    // but a search by id alone would stop at the x at index 0.
    rules.currentWeek = 1;
    EXPECT_TRUE(rules.StartGame(GameMode::EventMode, "ignored", false));
    EXPECT_EQ(rules.currentSongId, 2) << "the x of week 1, not of week 0";
}

TEST_F(LevelRulesTest, StartGameDropsTheCustomSongUnlessKept) {
    UseStandardCatalogue();
    rules.customSongData = level_test::FakeCustomSong();
    rules.StartGame(GameMode::FreePlay, "a", false, /*keepCustomSong=*/true);
    EXPECT_NE(rules.customSongData, nullptr);
    // Without the last argument the custom song is dropped, so a caller that wants to play it must
    // ask to keep it.
    rules.StartGame(GameMode::FreePlay, "a", false);
    EXPECT_EQ(rules.customSongData, nullptr);
}

// ---- The next song ----

class NextSongTest : public LevelRulesTest {
protected:
    // Weeks 0: s0 s1 | 1: s2 s3 | 2: s4 (stage in pack "pack2")
    void SetUp() override {
        // The base set-up comes first because it installs the store that is cleared below.
        LevelRulesTest::SetUp();
        rules.songData = Catalogue({{"s0", 0}, {"s1", 0}, {"s2", 1}, {"s3", 1},
                                    {"s4", 2, "", false, "pack2"}});
        rules.UpdateListSong();
        // Sharing one catalogue lets the same indices and weeks serve the event cases too.
        rules.eventSongData = rules.songData;
        // The lambda reads the member on each call, so a test can change the loaded pack between
        // two NextSong calls.
        rules.loadedPackWeekId = [this] { return pack; };
        store->writes.clear();
    }
    std::string pack;
};

TEST_F(NextSongTest, ByModeTryPositionAndStoredUnlock) {
    struct Case {
        const char* what;
        GameMode mode;
        bool tryWeek;
        int index;
        int week;
        int storedUnlock;  // under the mode's key
        // The index may move even when no song is returned: a story try or an event at the end of
        // week 0 goes from 1 to 2 and still ends the run.
        const char* next;  // "" = none
        int indexAfter;
        Strings writes;
    };
    // Finishing s1, the last song of week 0, unlocks week 0 + 1 = 1. The write happens only if it
    // raises the stored value, so a stored 5 is left alone. After s4, the last song of week 2, the
    // unlock becomes 3 although the list has no such week.
    const Case cases[] = {
        {"story, same week", GameMode::StoryMode, false, 0, 0, 0, "s1", 1, {}},
        {"story runs on into a new week and unlocks it", GameMode::StoryMode, false, 1, 0, 0,
         "s2", 2, {Wrote(keys::kCurrentWeekUnlock(""), 1)}},
        {"story, week already unlocked", GameMode::StoryMode, false, 1, 0, 5, "s2", 2, {}},
        {"story try stops at the week's end, unlocks nothing", GameMode::StoryMode, true, 1, 0, 0,
         "", 2, {}},
        {"story, last song: none, still unlocks", GameMode::StoryMode, false, 4, 2, 2, "", 4,
         {Wrote(keys::kCurrentWeekUnlock(""), 3)}},
        {"event stops at the week's end and unlocks under its id", GameMode::EventMode, false, 1,
         0, 0, "", 2, {Wrote(keys::kCurrentWeekUnlock("ev"), 1)}},
        {"event, same week", GameMode::EventMode, false, 0, 0, 0, "s1", 1, {}},
        {"event try unlocks nothing", GameMode::EventMode, true, 3, 1, 0, "", 4, {}},
        {"free play runs on and stores nothing", GameMode::FreePlay, false, 1, 0, 0, "s2", 2, {}},
        {"free play, last song", GameMode::FreePlay, false, 4, 2, 0, "", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes unlocks stored by the previous case, which would otherwise hide a write expected
        // here.
        eng::Settings().DeleteAll();
        rules.gameMode = c.mode;
        rules.eventId = c.mode == GameMode::EventMode ? "ev" : "";
        rules.isTryWeek = c.tryWeek;
        rules.currentSongId = c.index;
        rules.currentWeek = c.week;
        keys::kCurrentWeekUnlock(rules.eventId).Set(c.storedUnlock);
        // The line above is itself recorded as a write, so the record is cleared once more before
        // the call under test.
        store->writes.clear();
        auto next = rules.NextSong();
        EXPECT_EQ(next ? next->id : "", c.next);
        EXPECT_EQ(rules.currentSongId, c.indexAfter);
        EXPECT_EQ(store->writes, c.writes);
    }
}

TEST_F(NextSongTest, APackOnlySongNeedsItsPackLoaded) {
    rules.gameMode = GameMode::StoryMode;
    // A high unlock keeps week progress out of the picture, leaving the loaded pack as the only
    // difference between the passes.
    keys::kCurrentWeekUnlock("").Set(9);
    for (const char* loaded : {"", "other", "pack2"}) {
        SCOPED_TRACE(loaded);
        pack = loaded;
        // A successful NextSong moves the index, so each pass starts again from s3, the song
        // before the pack-only one.
        rules.currentSongId = 3;
        auto next = rules.NextSong();
        EXPECT_EQ(next ? next->id : "", std::string(loaded) == "pack2" ? "s4" : "");
    }
    rules.currentSongId = 3;
    // The pack is still "pack2" from the last pass, so the week limit alone now keeps s4 out.
    GameConstants::MAXWSIGAME = 1;  // s4 is in week 2
    EXPECT_EQ(rules.NextSong(), nullptr);
}

TEST_F(NextSongTest, ACustomSongEndsTheRunAndIsDropped) {
    rules.customSongData = level_test::FakeCustomSong();
    rules.customAudioClip = nullptr;
    // Index 1 closes week 0, where a story run would go on to s2 and store an unlock. With a
    // custom song neither the index nor the store may change.
    rules.currentSongId = 1;
    EXPECT_EQ(rules.NextSong(), nullptr);
    EXPECT_EQ(rules.customSongData, nullptr);
    EXPECT_EQ(rules.currentSongId, 1);
    EXPECT_TRUE(store->writes.empty());
}

// ---- Replay, previous, week queries ----

TEST_F(LevelRulesTest, ReplayRestartsTheWeekOutsideFreePlay) {
    UseStandardCatalogue();
    rules.currentScore = 10;
    rules.weekScore = 10;
    rules.weekScoreWeek = 1;
    rules.gameMode = GameMode::StoryMode;
    rules.currentSongId = 4;  // c, third song of week 1
    // Replay goes back to the first song of the current song's week: c at index 4 is in week 1,
    // which starts at index 2. The totals are cleared with it, since the whole week is played
    // again.
    EXPECT_EQ(rules.ReplaySong()->id, "a");
    EXPECT_EQ(rules.currentSongId, 2);
    EXPECT_EQ(rules.currentScore, 0);
    EXPECT_EQ(rules.weekScore, 0);
    EXPECT_EQ(rules.weekScoreWeek, -1);

    rules.gameMode = GameMode::FreePlay;
    rules.currentSongId = 4;
    // Free play has no week to restart, so the same song is replayed.
    EXPECT_EQ(rules.ReplaySong()->id, "c");
    EXPECT_EQ(rules.currentSongId, 4);

    // An id that opens two weeks: the replay goes to the current week's copy.
    rules.eventSongData = Catalogue({{"x", 0}, {"y", 0}, {"x", 1}, {"z", 1}});
    rules.gameMode = GameMode::EventMode;
    rules.UpdateListSong();
    rules.currentSongId = 3;
    // Both copies have the id x, so the records are compared. z at index 3 is in week 1, whose x
    // is at index 2.
    EXPECT_EQ(rules.ReplaySong(), rules.listSong[2]);
    EXPECT_EQ(rules.currentSongId, 2);
}

TEST_F(LevelRulesTest, PreviousSongStepsBackFromIndexOne) {
    UseStandardCatalogue();
    rules.currentSongId = 0;
    // Index 0 has nothing before it; the call returns null and leaves the index where it was.
    EXPECT_EQ(rules.PreviousSong(), nullptr);
    EXPECT_EQ(rules.currentSongId, 0);
    rules.currentSongId = 3;
    EXPECT_EQ(rules.PreviousSong()->id, "a");
    EXPECT_EQ(rules.currentSongId, 2);
}

TEST_F(LevelRulesTest, WeekQueries) {
    rules.songData = Catalogue({{"a", 0, "Ava"}, {"b", 1, "Bo"}, {"b2", 1, "Bob"}, {"c", 2, "Cy"},
                                {"d", 3, "Di"}, {"e", 4, "Ed"}});
    rules.UpdateListSong();
    EXPECT_EQ(Ids(rules.GetWeekSong(1)), (Strings{"b", "b2"}));
    // A week without songs gives an empty list, not an error.
    EXPECT_TRUE(rules.GetWeekSong(8).empty());
    EXPECT_EQ(rules.GetMaxWeekLocal(), 4);
    // One name per week, taken from its first song: week 1 holds Bo and Bob and is listed as Bo.
    EXPECT_EQ(rules.GetListWeekName(), (Strings{"Ava", "Bo", "Cy", "Di", "Ed"}))
        << "weeks 0 to 4, the last song week included";
    EXPECT_EQ(rules.GetMaxWeek(), 4) << "no banners";
    rules.weekBannerCount = [] { return 3; };
    // Banner weeks are counted on top of the song weeks: 4 + 3 = 7.
    EXPECT_EQ(rules.GetMaxWeek(), 7);
    rules.currentWeek = 6;
    EXPECT_EQ(rules.GetWeekBannerIndex(), 2);
    // The limit wins when it is below the highest week in the list, here 2 against 4.
    GameConstants::MAXWSIGAME = 2;
    EXPECT_EQ(rules.GetMaxWeekLocal(), 2);

    const auto pick = rules.SetRandomSong();
    ASSERT_NE(pick, nullptr);
    // The pick is random, so only its membership in the list can be checked.
    EXPECT_NE(std::find(rules.listSong.begin(), rules.listSong.end(), pick), rules.listSong.end());
}

TEST_F(LevelRulesTest, OnlyAStoryGameWithoutTryUnlocks) {
    struct Case {
        GameMode mode;
        bool tryWeek;
        bool can;
    };
    const Case cases[] = {{GameMode::StoryMode, false, true}, {GameMode::StoryMode, true, false},
                          {GameMode::FreePlay, false, false}, {GameMode::EventMode, false, false}};
    for (const Case& c : cases) {
        rules.gameMode = c.mode;
        rules.isTryWeek = c.tryWeek;
        // Both conditions are needed: story mode, and no try in progress.
        EXPECT_EQ(rules.CanUnlockSong(), c.can);
    }
}

// ---- Scores ----

class ScoreTest : public LevelRulesTest {
protected:
    // s1, s2 in week 3; s3 in week 4.
    void SetUp() override {
        LevelRulesTest::SetUp();
        rules.songData = Catalogue({{"s1", 3}, {"s2", 3}, {"s3", 4}});
        rules.UpdateListSong();
        // UpdateListSong has renumbered the weeks to 0, 0 and 1. Restoring 3, 3 and 4 makes the
        // week keys in the expected writes differ clearly from list indices.
        for (int i = 0; i < 3; ++i) rules.listSong[i]->week = i < 2 ? 3 : 4;
        // Free play lets NextSong cross from week 3 into week 4 and stores no unlocks, so the
        // record holds scores only.
        rules.StartGame(GameMode::FreePlay, "s1", false);
        store->writes.clear();
    }
};

TEST_F(ScoreTest, RunningTotalsAndHighScoresInOrder) {
    rules.AddScore(100);
    rules.NextSong();
    rules.AddScore(150);
    rules.NextSong();
    rules.AddScore(80);
    // Each AddScore writes the song, mode and week scores in that order. The mode total grows 100,
    // 250, 330, while the week total goes 100, 250 and then restarts at 80, because s3 belongs to
    // another week.
    EXPECT_EQ(store->writes, (Strings{
                                 Wrote(SongScore("", "s1"), 100), Wrote(StoryScore(""), 100),
                                 Wrote(WeekScore("", 3), 100),  //
                                 Wrote(SongScore("", "s2"), 150), Wrote(StoryScore(""), 250),
                                 Wrote(WeekScore("", 3), 250),  //
                                 Wrote(SongScore("", "s3"), 80), Wrote(StoryScore(""), 330),
                                 Wrote(WeekScore("", 4), 80),
                             }));
    EXPECT_EQ(rules.currentScore, 330);
    EXPECT_EQ(rules.weekScore, 80);
    EXPECT_EQ(rules.weekScoreWeek, 4);
    ASSERT_EQ(store->transactions.size(), 3u) << "each play's three scores land together";
    EXPECT_EQ(store->transactions[1],
              (Strings{Wrote(SongScore("", "s2"), 150), Wrote(StoryScore(""), 250),
                       Wrote(WeekScore("", 3), 250)}));
}

TEST_F(ScoreTest, RunningTotalsSaturateAtTheLargestInt) {
    rules.currentScore = INT_MAX - 10;
    rules.weekScore = INT_MAX - 10;
    // This must match the week of s1; otherwise the week total would restart and the preset value
    // would not be tested.
    rules.weekScoreWeek = 3;
    // A plain int sum would overflow here, which is undefined in C++, so the totals must stop at
    // INT_MAX.
    rules.AddScore(INT_MAX);
    EXPECT_EQ(rules.currentScore, INT_MAX);
    EXPECT_EQ(rules.weekScore, INT_MAX);
    EXPECT_EQ(SongScore("", "s1").Get(), INT_MAX);
    EXPECT_EQ(StoryScore("").Get(), INT_MAX);
    EXPECT_EQ(WeekScore("", 3).Get(), INT_MAX);
}

TEST_F(ScoreTest, ALowerScoreLeavesEachKeyUnchanged) {
    // All three stored scores exceed what the play reaches (100), so none may be written, yet the
    // running total still counts the points.
    SongScore("", "s1").Set(500);
    StoryScore("").Set(500);
    WeekScore("", 3).Set(500);
    store->writes.clear();
    rules.AddScore(100);
    EXPECT_TRUE(store->writes.empty());
    EXPECT_EQ(rules.currentScore, 100);
}

TEST_F(ScoreTest, ARevivedPlayCountsOnce) {
    rules.AddScore(100);  // revived with 100 points
    // The second call in one play replaces the first contribution instead of adding to it: 100 +
    // (250 - 100) = 250, not 350.
    rules.AddScore(250);  // then left with 250
    EXPECT_EQ(rules.currentScore, 250);
    EXPECT_EQ(rules.weekScore, 250);
    EXPECT_EQ(SongScore("", "s1").Get(), 250);
    EXPECT_EQ(StoryScore("").Get(), 250);
    EXPECT_EQ(WeekScore("", 3).Get(), 250);

    // Moving on closes the play, so its 250 points are now fixed and the next score is added in
    // full: 250 + 80 = 330.
    rules.NextSong();  // a new play
    rules.AddScore(80);
    EXPECT_EQ(rules.currentScore, 330);

    // BeginPlay is what separates two plays of one song. Without it the 20 would count as a new
    // result for the play that scored 80; with it the total is 330 + 20 = 350.
    rules.BeginPlay();  // the same song loaded again: a new play of it
    rules.AddScore(20);
    EXPECT_EQ(rules.currentScore, 350);
}

// A player's own song is played on a built-in song's stage: no way of adding its score
// touches that song's, its week's or the mode's stored scores, nor the running totals.
TEST_F(ScoreTest, ACustomSongStoresNoScoreUnderTheSongWhoseStageItUses) {
    SongScore("", "s1").Set(1158);
    store->writes.clear();
    rules.customSongData = std::make_shared<RhythmData>();
    // The displayed name comes from the audio clip, not from the rhythm data.
    rules.customAudioClip = eng::AudioClip::FromPcm("my song", std::vector<float>(100, 0.0f), 1, 48000);
    EXPECT_EQ(rules.CustomSongName(), "my song");
    // 692066 and 700000 both beat the stored 1158, so either would overwrite the score of s1 if it
    // were filed under that song.
    for (int score : {692066, 100, 700000}) rules.AddScore(score);  // revived, then left
    EXPECT_TRUE(store->writes.empty());
    EXPECT_EQ(SongScore("", "s1").Get(), 1158);
    EXPECT_EQ(rules.currentScore, 0);
    // The play's points are still shown, on top of a running total that stays 0.
    EXPECT_EQ(rules.RunningScore(700000), 700000);
    rules.ResetCustomSong();
    EXPECT_EQ(rules.CustomSongName(), "");
}

// What the HUD shows: the earlier songs' total and the play's points, each once, before and
// after a revival has added part of them.
TEST_F(ScoreTest, TheRunningScoreCountsThePlaysPointsOnce) {
    rules.AddScore(300);
    rules.NextSong();
    EXPECT_EQ(rules.RunningScore(0), 300);
    EXPECT_EQ(rules.RunningScore(1000), 1300);
    rules.AddScore(1000);  // revived
    // The 1000 points are already in currentScore (1300), so they are taken out before the play's
    // points are added: 1300 - 1000 + 1000. At 1500 points the same sum gives 1800.
    EXPECT_EQ(rules.RunningScore(1000), 1300);
    EXPECT_EQ(rules.RunningScore(1500), 1800);
}

TEST_F(ScoreTest, EventKeysCarryTheEventIdAndQuittingDropsIt) {
    // The keys follow eventId, not gameMode: the game is still in free play here.
    rules.eventId = "x";
    rules.AddScore(100);
    EXPECT_EQ(store->writes,
              (Strings{Wrote(SongScore("x", "s1"), 100), Wrote(StoryScore("x"), 100),
                       Wrote(WeekScore("x", 3), 100)}));
    EXPECT_EQ(SongScore("", "s1").Get(), 0) << "the story song keeps its own score";

    rules.QuitEventMode();
    EXPECT_EQ(rules.eventId, "");
    rules.StartGame(GameMode::StoryMode, "", false);
    store->writes.clear();
    rules.AddScore(40);
    // The song's own score is the first write of a play, so the front entry shows which event id
    // the keys carry.
    EXPECT_EQ(store->writes.front(), Wrote(SongScore("", "s1"), 40));
}

TEST_F(LevelRulesTest, BoostRates) {
    struct Case {
        bool health, down, up;
        float healthRate, speedRate;
    };
    // Health doubles its own rate only. The two speed boosts multiply when both are on: 0.8 x 2 =
    // 1.6.
    const Case cases[] = {
        {false, false, false, 1, 1}, {true, false, false, 2, 1},   {false, true, false, 1, 0.8f},
        {false, false, true, 1, 2},  {false, true, true, 1, 1.6f}, {true, true, true, 2, 1.6f},
    };
    for (const Case& c : cases) {
        rules.isBoostHealth = c.health;
        rules.isBoostSpeedDown = c.down;
        rules.isBoostSpeedUp = c.up;
        EXPECT_FLOAT_EQ(rules.GetBoostHealthRate(), c.healthRate);
        EXPECT_FLOAT_EQ(rules.GetBoostSpeedRate(), c.speedRate);
    }
    rules.ResetBoostEffect();
    EXPECT_FALSE(rules.isBoostHealth || rules.isBoostSpeedDown || rules.isBoostSpeedUp);
}

// ---- Event mode ----

TEST_F(LevelRulesTest, EnterAndQuitEventMode) {
    UseStandardCatalogue();
    rules.eventSongData = Catalogue({{"x", 0}, {"y", 1}});
    rules.eventSongData->eventData = nlohmann::json{{"eventId", "halloween"}};
    // Stored before entering, because EnterEventMode reads the event id first and then looks up
    // the unlocked week under that id.
    keys::kCurrentWeekUnlock("halloween").Set(1);

    rules.EnterEventMode();
    EXPECT_EQ(rules.gameMode, GameMode::EventMode);
    EXPECT_EQ(rules.eventId, "halloween");
    EXPECT_EQ(rules.currentWeek, 1) << "opens at the highest unlocked week";
    EXPECT_EQ(Ids(rules.listSong), (Strings{"x", "y"}));

    // Quitting has to undo all four parts of the entry together: mode, event id, week and working
    // list. A leftover id would send later story scores to the event's keys.
    rules.QuitEventMode();
    EXPECT_EQ(rules.gameMode, GameMode::StoryMode);
    EXPECT_EQ(rules.eventId, "");
    EXPECT_EQ(rules.currentWeek, 0);
    EXPECT_EQ(Ids(rules.listSong), (Strings{"t0", "t1", "a", "b", "c", "d", "e"}));

    // Event data without an id: no prefix, and a log line.
    rules.eventSongData->eventData = nlohmann::json{{"name", "x"}};
    eng::LogCapture log;
    rules.EnterEventMode();
    // An empty id gives the same keys as the story mode uses.
    EXPECT_EQ(rules.eventId, "");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "eventId"));
}

}  // namespace
