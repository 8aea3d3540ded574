// The rules of the result screen, the revive offer and the game-over panel, with fakes of the
// play and the adverts: what each shows, which operations each press makes and in which order,
// and that an outcome is taken once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "play/hud/game_over_rules.h"
#include "play/hud/result_rules.h"
#include "play/hud/revive_rules.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// ---- The result screen ----

ResultInputs Played(int score, int stored) {
    return {.singer = "Nova Reyes", .songName = "First Light", .weekSinger = "", .score = score, .storedHighScore = stored,
            .misses = 2, .accuracy = 96.5f, .perfectPercent = 90.0f};
}

// FactsOf takes the larger of the two scores: 5000 against a stored 0 gives 5000, against a stored
// 9000 gives 9000, and a tie at 9000 stays 9000.
TEST(ResultRules, TheHighScoreIsTheBetterOfThePlayAndTheStoredOne) {
    struct Case {
        int score, stored, shown;
    } cases[] = {{5000, 0, 5000}, {5000, 9000, 9000}, {9000, 9000, 9000}};
    for (const Case& c : cases) EXPECT_EQ(FactsOf(Played(c.score, c.stored)).highScore, c.shown) << c.score;
    EXPECT_EQ(FactsOf(Played(1, 0)).top, TopPercent(96.5f, 90.0f));
}

TEST(ResultRules, OpensOnceAPlayWithItsTextAndTheWeeksBannerSlot) {
    // Held outside the rules and captured by reference, so the test can change the play between
    // calls or take it away altogether.
    std::optional<ResultInputs> play = Played(5000, 0);
    int reads = 0;
    auto none = [] {};
    // Counting the reads tells a second Open that refuses at once from one that reads the play
    // again and then refuses.
    ResultRules rules({.inputs = [&] { ++reads; return play; }, .previous = none, .replay = none, .home = none, .next = none});
    EXPECT_TRUE(rules.Open());
    // Thousands are parted by U+202F, a narrow no-break space, so an ordinary space would not
    // match. The closing < pins the end of the number; without it a longer one starting with the
    // same digits would pass too.
    EXPECT_THAT(rules.text(), HasSubstr("Score:5\u202F000 - <color=#FBEF73>High score: 5\u202F000<"));
    EXPECT_EQ(rules.bannerId(), "result-Nova Reyes") << "a song without a week: its own singer";
    EXPECT_FALSE(rules.Open()) << "shown again in the same play";
    EXPECT_EQ(reads, 1);

    play->weekSinger = "Mara Vale";
    play->storedHighScore = 7000;
    // With Open refusing a second time, Refresh is what brings changed figures into the text: the
    // stored 7000 now beats the score of 5000, and the week's singer takes over the banner slot.
    rules.Refresh();
    EXPECT_THAT(rules.text(), HasSubstr("High score: 7\u202F000<"));
    EXPECT_EQ(rules.bannerId(), "result-Mara Vale");

    play.reset();  // the play has gone: what was shown stays
    rules.Refresh();
    EXPECT_THAT(rules.text(), HasSubstr("High score: 7\u202F000<"));
}

TEST(ResultRules, EachButtonTakesItsWayOn) {
    std::vector<std::string> calls;
    // The inner lambda copies what, because that parameter is gone once note returns; calls lives
    // to the end of the test and is held by reference.
    auto note = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
    ResultRules rules({.inputs = [] { return std::nullopt; },
                       .previous = note("previous"),
                       .replay = note("replay"),
                       .home = note("home"),
                       .next = note("next")});
    rules.PressPrevious();
    rules.PressReplay();
    rules.PressHome();
    rules.PressNext();
    EXPECT_THAT(calls, ElementsAre("previous", "replay", "home", "next"));
}

// ---- The revive offer ----

struct FakeLostPlay {
    bool lost = true;
    bool ready = true;
    std::vector<std::string> calls;
    std::function<void(bool)> outcome;  // the advert's, once asked for
    std::function<bool()> settled;
    std::function<void()> giveUp;  // the time limit's

    // The operations hold this, so the fake must stay in place and outlive the rules built on it;
    // each test declares it before them. Both revive and gameOver clear lost, as a decided play
    // would.
    ReviveOps Ops() {
        return {.lost = [this] { return lost; },
                .advertReady = [this] { return ready; },
                .advert = [this](std::function<void(bool)> o) { calls.push_back("advert"); outcome = std::move(o); },
                .giveUpLater = [this](std::function<bool()> s, std::function<void()> g) {
                    // Kept instead of timed: a test lets the limit run out by calling giveUp.
                    // Nothing is added to calls here, so the expected lists have no entry for the
                    // time limit.
                    settled = std::move(s);
                    giveUp = std::move(g);
                },
                .revive = [this] { calls.push_back("revive"); lost = false; },
                .gameOver = [this] { calls.push_back("gameOver"); lost = false; },
                .endLoading = [this] { calls.push_back("endLoading"); }};
    }
};

TEST(ReviveRules, CountsOnlyOverALostPlayWithAnAdvertReady) {
    struct Case {
        bool lost, ready, counts;
        std::vector<std::string> calls;
        bool shown;
    } cases[] = {{true, true, true, {}, true},
                 {true, false, false, {"gameOver"}, false},
                 {false, true, false, {}, true}};
    // Without an advert a lost play goes to game over inside Open and the offer hides. Over a play
    // that is not lost, Open returns false but calls nothing and leaves shown as it was.
    for (const Case& c : cases) {
        FakeLostPlay play;
        play.lost = c.lost;
        play.ready = c.ready;
        ReviveRules rules(play.Ops());
        EXPECT_EQ(rules.Open(), c.counts) << c.lost << c.ready;
        EXPECT_EQ(play.calls, c.calls);
        EXPECT_EQ(rules.shown(), c.shown);
    }
}

TEST(ReviveRules, TheFirstOutcomeOfTheAdvertOrTheTimeLimitIsTakenOnce) {
    struct Case {
        const char* first;
        std::vector<std::string> calls;
    } cases[] = {{"reward", {"advert", "revive", "endLoading"}},
                 {"fail", {"advert", "gameOver", "endLoading"}},
                 {"time limit", {"advert", "gameOver", "endLoading"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        FakeLostPlay play;
        ReviveRules rules(play.Ops());
        ASSERT_TRUE(rules.Open());
        // The end of the count hides the offer, asks for the advert and starts the time limit, so
        // from here two callbacks compete to settle the play.
        rules.CountEnded();
        EXPECT_FALSE(rules.shown());
        EXPECT_TRUE(rules.waitingForAdvert());
        // Calling an empty std::function throws, so the test stops here unless both callbacks were
        // handed over.
        ASSERT_TRUE(play.outcome && play.giveUp);
        EXPECT_FALSE(play.settled());
        // A std::string makes the comparisons below go by content; comparing two const char* would
        // compare addresses.
        const std::string first = c.first;
        if (first == "time limit") play.giveUp();
        else play.outcome(first == "reward");
        EXPECT_TRUE(play.settled());
        EXPECT_FALSE(rules.waitingForAdvert());
        play.outcome(true);  // late reports change nothing
        play.giveUp();
        EXPECT_EQ(play.calls, c.calls);
    }
}

TEST(ReviveRules, SkippingEndsTheGameOnceAndTheCountThenAsksForNothing) {
    FakeLostPlay play;
    ReviveRules rules(play.Ops());
    ASSERT_TRUE(rules.Open());
    rules.Skip();
    rules.Skip();
    // The count may still run out after a skip. An advert entry in calls would show that it had
    // asked for one over a game already ended.
    rules.CountEnded();
    EXPECT_THAT(play.calls, ElementsAre("gameOver"));
    EXPECT_FALSE(rules.shown());
}

TEST(ReviveRules, ARewardAfterThePlayEndedRevivesNothing) {
    FakeLostPlay play;
    ReviveRules rules(play.Ops());
    ASSERT_TRUE(rules.Open());
    rules.CountEnded();
    play.lost = false;  // left the song meanwhile
    play.outcome(true);
    // The reward is dropped because lost is read again when it arrives, yet endLoading still runs,
    // so the loading state does not outlast the advert.
    EXPECT_THAT(play.calls, ElementsAre("advert", "endLoading"));
}

// ---- The game-over panel ----

TEST(GameOverRules, ShowsThePlaysScoreAndLeavesASecondAfterTheChoiceIsConfirmed) {
    struct Case {
        // A pointer to member lets both buttons go through the same steps. Replay differs by
        // prepareReplay, which runs at the press and not after the delay.
        void (GameOverRules::*press)();
        std::vector<std::string> atOnce, later;
    } cases[] = {{&GameOverRules::PressReplay, {"confirm", "prepareReplay"}, {"replay"}},
                 {&GameOverRules::PressHome, {"confirm"}, {"home"}}};
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        // Each delayed step is stored with its delay and runs only when the test calls it, so no
        // real time passes.
        std::vector<std::pair<float, std::function<void()>>> waiting;
        auto note = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
        GameOverRules rules({.score = [] { return 12345; },
                             .confirm = note("confirm"),
                             .prepareReplay = note("prepareReplay"),
                             .replay = note("replay"),
                             .home = note("home"),
                             .after = [&](float s, std::function<void()> then) { waiting.emplace_back(s, then); }});
        EXPECT_EQ(rules.ScoreLine(), "Score 12\u202F345");
        (rules.*c.press)();
        EXPECT_EQ(calls, c.atOnce);
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(waiting[0].first, GameOverRules::kLeaveDelay);
        EXPECT_EQ(GameOverRules::kLeaveDelay, 1.0f);
        // Emptied so that the next comparison sees only what the delayed step does, not the calls
        // made at the press.
        calls.clear();
        waiting[0].second();
        EXPECT_EQ(calls, c.later);
    }
}

}  // namespace
