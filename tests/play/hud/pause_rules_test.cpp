// The pause panel's rules with a fake play and fake adverts: when the button pauses, that a
// resume waits for its interstitial and happens once, what replay and home do and in which
// order, and Escape's toggle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "play/hud/pause_rules.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Play that pauses when `canPause`, and writes down every operation asked of it.
struct FakePlay {
    bool canPause = true;
    bool isPaused = false;
    bool interstitialAtOnce = true;  // otherwise it waits in `pending` until closed
    std::vector<std::string> calls;
    // Kept by the fake and not by the rules, so a test can close the advert after the rules are
    // destroyed. Calling it does not empty it, so it can also be called twice.
    std::function<void()> pending;

    // Each operation captures this, so the FakePlay has to stay where it is and outlive the use of
    // its operations. The tests declare it before the PauseRules, which is therefore destroyed
    // first.
    PauseOps Ops() {
        return {.pause = [this] {
                    calls.push_back("pause");
                    // A play already paused reports true even when canPause is false; the answer
                    // returned here, not the call itself, decides whether the panel shows.
                    isPaused = isPaused || canPause;
                    return isPaused;
                },
                .paused = [this] { return isPaused; },
                .resume = [this] { calls.push_back("resume"); isPaused = false; },
                .replay = [this] { calls.push_back("replay"); },
                .home = [this] { calls.push_back("home"); },
                .settings = [this] { calls.push_back("settings"); },
                .clearBoosts = [this] { calls.push_back("clearBoosts"); },
                .banner = [this](bool shown) { calls.push_back(shown ? "banner on" : "banner off"); },
                .interstitial = [this](std::function<void()> done) {
                    calls.push_back("interstitial");
                    if (interstitialAtOnce) done();
                    else pending = std::move(done);
                }};
    }
};

TEST(PauseRules, ThePauseButtonShowsThePanelAndTheBannerOnlyWhenPlayPaused) {
    for (bool canPause : {true, false}) {
        FakePlay play;
        play.canPause = canPause;
        PauseRules rules(play.Ops());
        rules.PressPause();
        EXPECT_EQ(rules.shown(), canPause);
        // A refused pause is still recorded as asked, but no banner follows it.
        const std::vector<std::string> calls =
            canPause ? std::vector<std::string>{"pause", "banner on"} : std::vector<std::string>{"pause"};
        EXPECT_EQ(play.calls, calls);
    }
}

TEST(PauseRules, ResumeHidesAtOnceAndResumesOnceTheInterstitialIsDone) {
    FakePlay play;
    play.interstitialAtOnce = false;
    PauseRules rules(play.Ops());
    rules.PressPause();
    // Drops "pause" and "banner on", so the lists below hold only what the resume asked for.
    play.calls.clear();
    rules.PressResume();
    EXPECT_FALSE(rules.shown());
    rules.PressResume();  // a second press while the advert shows asks for nothing more
    EXPECT_THAT(play.calls, ElementsAre("interstitial"));
    ASSERT_TRUE(play.pending);
    play.pending();
    play.pending();  // a network that reports twice
    EXPECT_THAT(play.calls, ElementsAre("interstitial", "resume", "banner off"));
    EXPECT_FALSE(play.isPaused);
}

TEST(PauseRules, AnInterstitialClosingAfterThePanelIsGoneResumesNothing) {
    FakePlay play;
    play.interstitialAtOnce = false;
    {
        // The inner scope destroys the rules while the advert is open. Their callback lives on in
        // play.pending, so it must notice that its rules are gone instead of reaching into them.
        PauseRules rules(play.Ops());
        rules.PressPause();
        rules.PressResume();
    }
    play.calls.clear();
    ASSERT_TRUE(play.pending);
    play.pending();
    EXPECT_THAT(play.calls, IsEmpty());
}

TEST(PauseRules, ReplayAndHomeHideThePanelAndClearTheBoosts) {
    // EXPECT_EQ on the vectors compares order too: replay has the boosts cleared before it is
    // asked for, home has them cleared after.
    struct Case {
        void (PauseRules::*press)();
        std::vector<std::string> calls;
    } cases[] = {{&PauseRules::PressReplay, {"clearBoosts", "replay"}},
                 {&PauseRules::PressHome, {"home", "clearBoosts"}}};
    for (const Case& c : cases) {
        FakePlay play;
        PauseRules rules(play.Ops());
        rules.PressPause();
        play.calls.clear();
        (rules.*c.press)();
        EXPECT_FALSE(rules.shown());
        EXPECT_EQ(play.calls, c.calls);
    }
}

TEST(PauseRules, SettingsOpenOverThePanelWhichStaysWithPlayPaused) {
    FakePlay play;
    PauseRules rules(play.Ops());
    rules.PressPause();
    play.calls.clear();
    rules.PressSettings();
    EXPECT_TRUE(rules.shown());
    EXPECT_TRUE(play.isPaused);
    EXPECT_THAT(play.calls, ElementsAre("settings"));
}

TEST(PauseRules, ToggleIsThePauseButtonOrWhilePausedThePlayButton) {
    FakePlay play;
    PauseRules rules(play.Ops());
    rules.Toggle();
    EXPECT_TRUE(rules.shown());
    EXPECT_TRUE(play.isPaused);
    // The advert closes at once here, so one toggle runs the whole way from the interstitial
    // through the resume to the banner going off.
    rules.Toggle();
    EXPECT_FALSE(rules.shown());
    EXPECT_THAT(play.calls, ElementsAre("pause", "banner on", "interstitial", "resume", "banner off"));
}

TEST(PauseRules, PlayPausedByItselfShowsThePanelWithoutPausingAgain) {
    for (bool paused : {true, false}) {
        FakePlay play;
        // Sets the state directly, as if something other than the button had paused play, so a
        // "pause" in calls would have to come from the rules.
        play.isPaused = paused;
        PauseRules rules(play.Ops());
        rules.ShowPaused();
        EXPECT_EQ(rules.shown(), paused);
        EXPECT_THAT(play.calls, IsEmpty());
        // In the unpaused pass the panel was never shown, so this also checks that hiding a hidden
        // panel leaves it hidden.
        rules.Hide();
        EXPECT_FALSE(rules.shown());
    }
}

}  // namespace
