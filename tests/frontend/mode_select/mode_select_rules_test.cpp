/*
 * Drives the mode-select rules without an engine, a window or a real advert. The rules act through
 * a ports object, and the fake one here writes calls down as lines of text in one list, so a test
 * can check both what happened and in which order. Clicks go straight to the rules, and time
 * passes by Update and FixedStep. Between those steps the test sets the scripted answers (unlock,
 * week, scenes, pack state) or fires one of the stored advert callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/mode_select/mode_select_rules.h"

namespace {

// Run pairs one Update of this length with five fixed steps, so Run(1.0f) makes 10 updates and 50
// fixed steps.
constexpr float kDt = 0.1f;

// Records what the screen did, in order; the advert and the pack are scripted.
class FakePorts : public ModeSelectPorts {
public:
    std::vector<std::string> did;
    int unlock = 0;
    int week = 0;
    // The key is the week and the value tells whether its first song is in the build. Week 7 is
    // the one that needs a pack; a week without a key, such as 5, has no songs.
    std::map<int, bool> weeks = {{0, true}, {1, true}, {2, true}, {3, true}, {7, false}};  // in build?
    // Kept until the test calls one of them, so the advert stays open as long as the test wants.
    std::function<void()> rewarded, failed, skipped;
    // Done without held is a failed load; done and held together is a pack ready to play.
    bool packDone = false, packHeld = false;
    std::string packStatus = "Downloading data...0%";
    std::vector<std::string> scenes = {"Game", "Home", "LevelSelect", "event-1"};

    void PlaySound(std::string_view n) override { did.push_back("sound " + std::string(n)); }
    void StopMusic() override { did.push_back("stop music"); }
    void PlayMenuMusic() override { did.push_back("menu music"); }
    void StartLoading() override { did.push_back("cover"); }
    void EndLoading() override { did.push_back("uncover"); }
    void ShowLoadingText(std::string_view t) override { did.push_back("text " + std::string(t)); }
    void Toast(std::string_view t) override { did.push_back("toast " + std::string(t)); }
    // Left out of the record, so the exact comparisons of did don't depend on log messages.
    void Log(std::string_view) override {}
    void ShowRewardedAd(std::function<void()> r, std::function<void()> f,
                        std::function<void()> s) override {
        did.push_back("rewarded advert");
        rewarded = std::move(r);
        failed = std::move(f);
        skipped = std::move(s);
    }
    void SendDesignEvent(std::string name) override { did.push_back("event " + name); }
    int WeekUnlock() override { return unlock; }
    int CurrentWeek() override { return week; }
    // On false the week has no songs and inBuild keeps the caller's value.
    bool WeekFirstSong(int w, bool* inBuild) override {
        auto it = weeks.find(w);
        if (it == weeks.end()) return false;
        *inBuild = it->second;
        return true;
    }
    void SetDifficulty(DifficultMode m) override {
        did.push_back("difficulty " + std::to_string(static_cast<int>(m)));
    }
    void StartGame(GameMode m, bool tryWeek) override {
        did.push_back(std::string("start game ") + (m == GameMode::StoryMode ? "story" : "?") +
                      (tryWeek ? " try" : ""));
    }
    void LoadPack(int w) override { did.push_back("load pack " + std::to_string(w)); }
    bool PackDone() override { return packDone; }
    bool PackHeld() override { return packHeld; }
    std::string PackStatus() override { return packStatus; }
    bool HasScene(std::string_view s) override {
        for (const auto& n : scenes)
            if (n == s) return true;
        return false;
    }
    // The gate and the direct load leave different lines, so a test can tell a start that passes
    // the gate from the way home, which goes round it.
    void PassGate(std::string s) override { did.push_back("gate " + s); }
    void LoadSceneNow(std::string s) override { did.push_back("load " + s); }

    // Matches whole lines: "start game story" does not count "start game story try".
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& d : did) n += d == what;
        return n;
    }
};

class ModeSelectRulesTest : public ::testing::Test {
protected:
    ModeSelectRulesTest() {
        // Reads the member when the rules ask, so a test may change difficulty after construction.
        // Rules built inside a test body don't get this callback.
        rules.difficulty = [this] { return difficulty; };
    }
    void Run(float seconds) {
        // The small margin absorbs float rounding: ten additions of 0.1f need not give exactly 1,
        // and a sum just below it would add an eleventh step.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            rules.Update(kDt);
            for (int i = 0; i < 5; ++i) rules.FixedStep();
        }
    }
    // Must stay declared before rules, which is built from it: members are constructed in this
    // order and destroyed in reverse.
    FakePorts ports;
    ModeSelectRules rules{ports};
    DifficultMode difficulty = DifficultMode::hard;
};

TEST_F(ModeSelectRulesTest, StoryStartWaitsOneSecondThenStartsThroughTheGate) {
    ports.unlock = 2;
    ports.week = 2;
    ASSERT_TRUE(rules.OnClickStartStoryMode());
    EXPECT_EQ(ports.did, (std::vector<std::string>{"stop music", "sound confirmMenu", "cover"}));
    // Nine updates stop just short of the one-second wait; the tenth, in the next Run, ends it and
    // lets difficulty, start and gate follow in that order.
    Run(0.9f);
    EXPECT_EQ(ports.Count("gate Game"), 0);
    Run(0.1f);
    EXPECT_EQ(ports.did, (std::vector<std::string>{"stop music", "sound confirmMenu", "cover",
                                                   "difficulty 2", "start game story", "gate Game"}));
    // Time going on after the start must not pass the gate a second time.
    Run(2.0f);
    EXPECT_EQ(ports.Count("gate Game"), 1);
}

TEST_F(ModeSelectRulesTest, LockedEmptyOrBusyWeeksDoNotStart) {
    struct Case {
        int unlock, week;
        bool starts;
    };
    // A week starts when it is not above the unlock and has songs. With unlock 2, week 2 starts
    // and week 3 is locked; with unlock 9, week 5 is reached but has no entry in weeks, so it is
    // refused too.
    const Case cases[] = {{2, 0, true}, {2, 2, true}, {2, 3, false}, {0, 1, false}, {9, 5, false}};
    for (const Case& c : cases) {
        FakePorts p;
        p.unlock = c.unlock;
        p.week = c.week;
        ModeSelectRules r(p);
        EXPECT_EQ(r.OnClickStartStoryMode(), c.starts) << c.unlock << " / " << c.week;
        EXPECT_EQ(r.isBusy(), c.starts);
        if (!c.starts) {
            EXPECT_TRUE(p.did.empty());
        }
    }
}

TEST_F(ModeSelectRulesTest, ADoubleTapStartsOnceAndFreePlayOrAnEventAfterItDoNothing) {
    ASSERT_TRUE(rules.OnClickStartStoryMode());
    EXPECT_FALSE(rules.OnClickStartStoryMode());
    EXPECT_FALSE(rules.OnClickFreePlay());
    EXPECT_FALSE(rules.OnClickEvent("event-1"));
    EXPECT_FALSE(rules.OnClickTryWeekWithAds());
    Run(2.0f);
    EXPECT_EQ(ports.Count("cover"), 1);
    EXPECT_EQ(ports.Count("start game story"), 1);
    EXPECT_EQ(ports.Count("gate Game"), 1);
    EXPECT_EQ(ports.Count("gate LevelSelect"), 0);
    rules.OnClickHome();  // home still works
    EXPECT_EQ(ports.Count("load Home"), 1);
}

TEST_F(ModeSelectRulesTest, TryWeekPlaysALockedWeekOnceAfterTheReward) {
    ports.unlock = 2;
    ports.week = 3;
    // The refused start leaves no line behind, which is why the list below begins with the
    // advert's own "stop music".
    ASSERT_FALSE(rules.OnClickStartStoryMode());
    ASSERT_TRUE(rules.OnClickTryWeekWithAds());
    EXPECT_EQ(ports.did, (std::vector<std::string>{"stop music", "rewarded advert"}));
    // The reward takes the place of the tap: the confirm sound and the cover come now, and the
    // event, difficulty and start come after the same one-second wait. The music was already
    // stopped before the advert and is not stopped again.
    ports.rewarded();
    EXPECT_TRUE(rules.isBusy());
    Run(1.0f);
    EXPECT_EQ(ports.did,
              (std::vector<std::string>{"stop music", "rewarded advert", "sound confirmMenu", "cover",
                                        "event WeekSelect:TryWeek:3", "difficulty 2",
                                        "start game story try", "gate Game"}));
}

TEST_F(ModeSelectRulesTest, ARefusedOrSkippedAdvertTellsWhyAndTheMenuMusicComesBack) {
    struct Case {
        bool skip;
        const char* toast;
    };
    for (const Case& c : {Case{false, ModeSelectRules::kNoAds}, Case{true, ModeSelectRules::kSkippedAds}}) {
        FakePorts p;
        ModeSelectRules r(p);
        ASSERT_TRUE(r.OnClickTryWeekWithAds());
        // Either ending gives its own toast and then brings back the music that the click had
        // stopped.
        c.skip ? p.skipped() : p.failed();
        EXPECT_EQ(p.did, (std::vector<std::string>{"stop music", "rewarded advert",
                                                   std::string("toast ") + c.toast, "menu music"}));
        EXPECT_FALSE(r.isBusy());
        EXPECT_TRUE(r.OnClickStartStoryMode());  // the screen is free
    }
}

TEST_F(ModeSelectRulesTest, TryWeekNeedsAWeekOfSongs) {
    ports.week = 5;  // a banner week: no songs
    EXPECT_FALSE(rules.OnClickTryWeekWithAds());
    EXPECT_TRUE(ports.did.empty());
}

TEST_F(ModeSelectRulesTest, APackWeekShowsTheProgressUntilThePackIsHeld) {
    ports.unlock = 7;
    ports.week = 7;
    ASSERT_TRUE(rules.OnClickStartStoryMode());
    // The wait ends in the pack load instead of the start. As packDone is still false, the fixed
    // steps that follow keep waiting.
    Run(1.0f);
    EXPECT_EQ(ports.Count("load pack 7"), 1);
    EXPECT_EQ(ports.Count("start game story"), 0);
    ports.packStatus = "Downloading data...45%";
    // One fixed step is enough to pass a changed status on to the overlay.
    rules.FixedStep();
    EXPECT_EQ(ports.did.back(), "text Downloading data...45%");
    ports.packDone = ports.packHeld = true;
    rules.FixedStep();
    EXPECT_EQ(ports.did.back(), "gate Game");
    EXPECT_EQ(ports.Count("start game story"), 1);
}

TEST_F(ModeSelectRulesTest, AFailedPackFreesTheScreen) {
    ports.unlock = 7;
    ports.week = 7;
    ASSERT_TRUE(rules.OnClickStartStoryMode());
    Run(1.0f);
    // packHeld stays false, so this end counts as a failure.
    ports.packDone = true;
    rules.FixedStep();
    // Only the last three lines matter here; the progress texts before them depend on how many
    // fixed steps ran.
    const std::vector<std::string> tail(ports.did.end() - 3, ports.did.end());
    EXPECT_EQ(tail, (std::vector<std::string>{std::string("toast ") + ModeSelectRules::kPackFailed,
                                              "uncover", "menu music"}));
    EXPECT_FALSE(rules.isBusy());
    EXPECT_EQ(ports.Count("gate Game"), 0);
    EXPECT_TRUE(rules.OnClickStartStoryMode());  // and it can start again
}

TEST_F(ModeSelectRulesTest, BuiltInWeeksNeverTouchThePackLoader) {
    ports.week = 0;
    ASSERT_TRUE(rules.OnClickStartStoryMode());
    Run(2.0f);
    // rfind with position 0 can match only at the start of the line, so npos means the line does
    // not begin with "load pack".
    for (const auto& d : ports.did) EXPECT_EQ(d.rfind("load pack", 0), std::string::npos) << d;
}

TEST_F(ModeSelectRulesTest, FreePlayCopiesTheDifficultyAndAnEventDoesNot) {
    ASSERT_TRUE(rules.OnClickFreePlay());
    Run(1.0f);
    EXPECT_EQ(ports.did, (std::vector<std::string>{"sound confirmMenu", "cover", "difficulty 2",
                                                   "gate LevelSelect"}));
    FakePorts p;
    ModeSelectRules r(p);
    ASSERT_TRUE(r.OnClickEvent("event-1"));
    // Update alone carries this start through its wait; no fixed step is needed when there is no
    // pack.
    for (int i = 0; i < 10; ++i) r.Update(kDt);
    EXPECT_EQ(p.did, (std::vector<std::string>{"sound confirmMenu", "cover", "gate event-1"}));
}

TEST_F(ModeSelectRulesTest, AScreenNotInTheGameSaysSoAndStaysFree) {
    // LevelSelect is taken out, so free play is refused with a toast before the screen is covered
    // or made busy.
    ports.scenes = {"Game", "Home"};
    EXPECT_FALSE(rules.OnClickFreePlay());
    EXPECT_FALSE(rules.OnClickCharacter());
    EXPECT_EQ(ports.Count(std::string("toast ") + ModeSelectRules::kNotYet), 2);
    EXPECT_EQ(ports.Count("cover"), 0);
    EXPECT_FALSE(rules.isBusy());
}

}  // namespace
