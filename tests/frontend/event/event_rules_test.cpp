/*
 * Drives EventRules through a whole event without a window: progress is written to player keys,
 * Start reads it, and BuildWeekList and PlayNextWeek then show what the player would get.
 * EventRules works on the LevelRules it was given, so mode, week, song list and difficulty are
 * checked on that shared object. Rewards, received marks and the current week are checked in the
 * settings store, and played weeks in the recorded analytics. Tests that store progress do it
 * before Start.
 */
#include "frontend/event/event_rules.h"

#include <gtest/gtest.h>

#include "catalogue/level_rules.h"
#include "core/game_constants.h"
#include "core/player_keys.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"
#include "support/recording_analytics.h"
#include "support/recording_settings.h"

namespace {

namespace keys = player_keys;

using nlohmann::json;

// An event of three weeks (0..2), two songs each; rewards after weeks 0 and 2.
json EventJson() {
    // hardMode comes in two forms, the numbers 0 and 1 and the text "hard", and both must be read:
    // week 0 shows EASY and week 1 shows HARD. The names with Vietnamese letters make upper-casing
    // work beyond ASCII. Of the four rewards, the one with type 7 is dropped, which leaves three.
    return json{
        {"eventId", "spring"},
        {"eventName", "Lễ hội mùa xuân"},
        {"listWeekSetting",
         {{{"index", 0}, {"weekName", "warm-up"}, {"hardMode", 0}},
          {{"index", 1}, {"weekName", "đêm"}, {"hardMode", "hard"}},
          {{"index", 2}, {"weekName", "finale"}, {"hardMode", 1}}}},
        {"listEventReward",
         {{{"weekIndex", 0}, {"rewardType", 2}, {"rewardId", "op-x"}, {"rewardIcon", "icon-x"}},
          {{"weekIndex", 0}, {"rewardType", 3}, {"rewardId", "x"}, {"rewardIcon", "icon-n"}},
          {{"weekIndex", 2}, {"rewardType", 1}, {"rewardId", "gf-y"}},
          {{"weekIndex", 2}, {"rewardType", 7}, {"rewardId", "bad"}}}},
    };
}

class EventRulesTest : public ::testing::Test {
protected:
    // Builds the level from the bottom up: settings and constants first, then both song
    // catalogues, and the combined list last.
    void SetUp() override {
        test_support::InstallRecordingSettings();
        GameConstants::ResetToDefaults();
        level.songData = std::make_shared<SongData>();
        // The only story song; a list of size 1 after quitting shows that the story list is back.
        level.songData->AddSong("Story", "s", "Nova", "s");
        level.eventSongData = std::make_shared<SongData>();
        for (int w = 0; w < 3; ++w)
            for (int i = 0; i < 2; ++i) {
                // The id is "e", the week, then the place in the week, so "e10" is the first song
                // of week 1.
                const std::string id = "e" + std::to_string(w) + std::to_string(i);
                level.eventSongData->AddSong("Song " + id, id, "Singer", id);
                // AddSong takes no week, so it is set on the entry just appended; without it the
                // songs could not be told apart by week.
                level.eventSongData->listSong.back()->week = w;
            }
        level.eventSongData->eventData = EventJson();
        level.UpdateListSong();
    }
    // Returns event names in the order recorded, so comparing the whole vector also catches extra
    // or misplaced events.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : analytics.events()) names.push_back(e.name);
        return names;
    }

    // Declared before rules, which is built from it; swapping the two would hand EventRules a
    // level that is not constructed yet.
    LevelRules level;
    EventRules rules{level};
    test_support::RecordedAnalytics analytics;
};

TEST_F(EventRulesTest, StartEntersEventModeAtTheStoredWeekWithItsTitle) {
    keys::kCurrentWeekUnlock("spring").Set(1);
    ASSERT_TRUE(rules.Start());
    EXPECT_EQ(level.gameMode, GameMode::EventMode);
    EXPECT_EQ(level.eventId, "spring");
    EXPECT_EQ(level.currentWeek, 1);
    EXPECT_EQ(rules.Title(), "LỄ HỘI MÙA XUÂN");
    ASSERT_EQ(rules.data->listEventReward.size(), 3u);  // the unknown type is left out
}

TEST_F(EventRulesTest, WithoutEventDataTheScreenLeaves) {
    // SetUp attached an event, so it is taken away again here. Start then fails with a logged
    // error, and the later calls must still give harmless results: no rows and no next step.
    level.eventSongData->eventData.reset();
    eng::LogCapture log;
    EXPECT_FALSE(rules.Start());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Event data null error"));
    EXPECT_TRUE(rules.BuildWeekList().empty());
    EXPECT_EQ(rules.PlayNextWeek().kind, EventRules::Next::Kind::None);
}

TEST_F(EventRulesTest, AnEventIdThatIsNotAPlainNameIsRefused) {
    auto bad = EventJson();
    bad["eventId"] = "../Home";
    std::string why;
    // The refusal has to quote the offending id in its reason, so that whoever supplied the event
    // can find it.
    EXPECT_FALSE(EventDataFromJson(bad, &why));
    EXPECT_NE(why.find("../Home"), std::string::npos);
}

TEST_F(EventRulesTest, TheWeekListMarksWhatIsDoneAndWhatIsNext) {
    // A stored week of 1 means week 0 is won and week 1 is the one to play. Week 0's rewards have
    // not been marked as received.
    keys::kCurrentWeekUnlock("spring").Set(1);
    ASSERT_TRUE(rules.Start());
    const auto rows = rules.BuildWeekList();
    ASSERT_EQ(rows.size(), 5u);  // week 0, its rewards, week 1, week 2, its rewards
    EXPECT_EQ(rows[0].name, "WARM-UP");
    EXPECT_EQ(rows[0].hardText, "EASY");
    EXPECT_TRUE(rows[0].finished);
    EXPECT_FALSE(rows[0].glow);
    // Tracks are listed by song name, not id, and hold just the songs whose week matches the row.
    EXPECT_EQ(rows[0].tracks, (std::vector<std::string>{"Song e00", "Song e01"}));
    EXPECT_TRUE(rows[1].isReward);
    EXPECT_TRUE(rows[1].glow);  // due, not collected
    EXPECT_FALSE(rows[1].finished);
    EXPECT_TRUE(rows[1].next);
    ASSERT_EQ(rows[1].rewards.size(), 2u);
    // Reward type 2 is labelled OPPONENT and type 3 ARROW, in the order they stand in the event
    // data.
    EXPECT_EQ(rows[1].rewards[0].label, "OPPONENT");
    EXPECT_EQ(rows[1].rewards[1].label, "ARROW");
    EXPECT_EQ(rows[2].name, "ĐÊM");
    EXPECT_EQ(rows[2].hardText, "HARD");
    EXPECT_TRUE(rows[2].glow);
    EXPECT_FALSE(rows[4].next);  // the last week's rewards end the list
    // Week 1 lies half way through weeks 0..2, and its row 2 lies half way through rows 0..4.
    EXPECT_FLOAT_EQ(rules.ScrollTarget(), 0.5f);
}

TEST_F(EventRulesTest, NextPlaysTheCurrentWeekAtItsOwnDifficulty) {
    ASSERT_TRUE(rules.Start());
    // Set to a different value first, so that easy below can only come from week 0's own hardMode
    // of 0.
    level.gameDifficultMode = DifficultMode::hard;
    const auto next = rules.PlayNextWeek();
    EXPECT_EQ(next.kind, EventRules::Next::Kind::PlayWeek);
    EXPECT_EQ(next.week, 0);
    EXPECT_EQ(level.GetCurrentSong()->id, "e00");
    EXPECT_EQ(level.gameDifficultMode, DifficultMode::easy);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Event:spring:play_week_0"}));
}

TEST_F(EventRulesTest, RewardsDueAreCollectedFirstThenTheNextWeekPlays) {
    keys::kCurrentWeekUnlock("spring").Set(1);
    ASSERT_TRUE(rules.Start());
    auto next = rules.PlayNextWeek();
    ASSERT_EQ(next.kind, EventRules::Next::Kind::ReceiveRewards);
    EXPECT_EQ(next.week, 0);
    EXPECT_EQ(next.rewards.size(), 2u);
    // The unlocks and the received mark are stored by PlayNextWeek itself, before the panel is
    // dismissed, so they do not depend on RewardsShown being called.
    EXPECT_EQ(keys::kUnlockCharacter(keys::kSelectOpponent, "op-x").Get(), 1);
    EXPECT_EQ(keys::kUnlockCharacter(keys::kSelectNote, "x").Get(), 1);
    EXPECT_EQ(keys::kEventReward("spring", 0).Get(), 1);
    EXPECT_EQ(rules.PlayNextWeek().kind, EventRules::Next::Kind::None);  // panel up: buttons off
    // Ends the blocked state; until then PlayNextWeek answers None and records nothing, which is
    // why only two events are expected below.
    rules.RewardsShown();
    next = rules.PlayNextWeek();
    EXPECT_EQ(next.kind, EventRules::Next::Kind::PlayWeek);
    EXPECT_EQ(next.week, 1);
    EXPECT_EQ(level.gameDifficultMode, DifficultMode::hard);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Event:spring:receive_reward_week_0",
                                                 "Event:spring:play_week_1"}));
}

TEST_F(EventRulesTest, RewardsAreJudgedReceivedByTheWeeksFirstReward) {
    keys::kCurrentWeekUnlock("spring").Set(1);
    // The mark is set without granting anything. It alone decides, so week 1 plays and arrow "x"
    // stays locked at 0.
    keys::kEventReward("spring", 0).Set(1);
    ASSERT_TRUE(rules.Start());
    EXPECT_EQ(rules.PlayNextWeek().kind, EventRules::Next::Kind::PlayWeek);
    EXPECT_EQ(keys::kUnlockCharacter(keys::kSelectNote, "x").Get(), 0);
}

TEST_F(EventRulesTest, AfterTheLastWeekAndItsRewardsTheEventStartsOver) {
    // The weeks are 0..2, so 3 means that all of them are won. Only week 2's rewards are marked as
    // received; week 0's are not, and yet the event restarts instead of handing them out.
    keys::kCurrentWeekUnlock("spring").Set(3);
    keys::kEventReward("spring", 2).Set(1);
    ASSERT_TRUE(rules.Start());
    const auto next = rules.PlayNextWeek();
    EXPECT_EQ(next.kind, EventRules::Next::Kind::PlayWeek);
    EXPECT_EQ(next.week, 0);
    EXPECT_EQ(level.currentWeek, 0);
    // The fallback of -1 tells a stored 0 from a key that was removed.
    EXPECT_EQ(keys::kCurrentWeekUnlock("spring").GetOr(-1), 0);
    EXPECT_EQ(level.GetCurrentSong()->id, "e00");
}

TEST_F(EventRulesTest, AWeekWithoutASettingIsPlayedAtNormal) {
    auto data = EventJson();
    // Removes the setting at position 1, while the songs of week 1 remain. Week 0's rewards are
    // marked received below, since otherwise the call would hand them out and not reach the week.
    data["listWeekSetting"].erase(1);
    level.eventSongData->eventData = data;
    keys::kCurrentWeekUnlock("spring").Set(1);
    keys::kEventReward("spring", 0).Set(1);
    ASSERT_TRUE(rules.Start());
    level.gameDifficultMode = DifficultMode::easy;
    eng::LogCapture log;
    rules.PlayNextWeek();
    EXPECT_EQ(level.gameDifficultMode, DifficultMode::normal);
    EXPECT_TRUE(log.Contains("week 1 has no setting"));
}

TEST_F(EventRulesTest, QuitGoesBackToStoryModeAtWeekZero) {
    keys::kCurrentWeekUnlock("spring").Set(2);
    ASSERT_TRUE(rules.Start());
    rules.QuitEvent();
    EXPECT_EQ(level.gameMode, GameMode::StoryMode);
    EXPECT_EQ(level.eventId, "");
    EXPECT_EQ(level.currentWeek, 0);
    EXPECT_EQ(level.listSong.size(), 1u);
}

// Runs without the fixture, so it installs the settings store itself.
TEST(EventRewards, EachTypeUnlocksInItsChooserWithItsLabel) {
    test_support::InstallRecordingSettings();
    struct Case {
        RewardType type;
        std::string_view selectId;
        const char* label;
    };
    EventData data;
    data.eventId = "ev";
    for (const Case& c : {Case{RewardType::MyCharacter, keys::kSelectPlayer, "BOYFRIEND"},
                          Case{RewardType::GirlFriend, keys::kSelectGirlfriend, "GIRLFRIEND"},
                          Case{RewardType::OpponentCharacter, keys::kSelectOpponent, "OPPONENT"},
                          Case{RewardType::ArrowTheme, keys::kSelectNote, "ARROW"}}) {
        const auto key = keys::kUnlockCharacter(c.selectId, "m");
        EventReward reward;
        // The cases share one event and week, so the received mark left by the first still stands
        // in the others; GrantReward unlocks all the same.
        reward.weekIndex = 4;
        reward.rewardType = c.type;
        reward.rewardId = "m";
        EXPECT_FALSE(key.Get());
        data.GrantReward(reward);
        EXPECT_EQ(key.Get(), 1) << key.name();
        EXPECT_EQ(RewardLabel(c.type), c.label);
        EXPECT_TRUE(reward.IsReceived("ev"));
    }
}

TEST_F(EventRulesTest, ASingleWeekEventScrollsToTheTop) {
    // The last week becomes 0, so a position worked out as week over last week would be 0/0. The
    // exact comparison with 0 would fail on a NaN.
    for (auto& s : level.eventSongData->listSong) s->week = 0;
    ASSERT_TRUE(rules.Start());
    EXPECT_EQ(rules.ScrollTarget(), 0.0f);
}

}  // namespace
