// What the loading screens show, without an engine: the overlays' fake climb, a caller's
// progress and words, the time limit; the boot screen's bar and its network notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/loading_rules.h"

namespace {

// A climb of 7 a frame, recorded.
struct FakeClimb {
    std::vector<int> seen;
    int operator()(int p) {
        seen.push_back(p);
        return p + 7;
    }
};

TEST(LoadingProgress, TheFigureClimbsEachFrameAndShowsWithItsBar) {
    FakeClimb climb;
    LoadingProgress p([&](int v) { return climb(v); });
    EXPECT_EQ(p.text(), "0%");
    EXPECT_FLOAT_EQ(p.barShare(), 0.0f);
    p.Start();
    for (int i = 0; i < 3; ++i) p.Tick(0.1f);
    EXPECT_EQ(climb.seen, (std::vector<int>{0, 7, 14}));
    EXPECT_EQ(p.text(), "21%");
    EXPECT_FLOAT_EQ(p.barShare(), 0.21f);
    // Ended, the figure is 100 from the next frame's showing on.
    p.End();
    EXPECT_EQ(p.percent(), 100);
    EXPECT_EQ(p.text(), "21%");
    p.Reset();
    EXPECT_EQ(p.text(), "100%");
    // A new wait keeps the figure; a restart sets it.
    p.Start();
    EXPECT_EQ(p.percent(), 100);
    p.Restart(0);
    EXPECT_EQ(p.text(), "0%");
}

TEST(LoadingProgress, ACallersProgressStopsTheClimbUntilTheNextWait) {
    FakeClimb climb;
    LoadingProgress p([&](int v) { return climb(v); });
    p.Start();
    p.ShowProgress(0.456f, "Downloading 45%");
    p.Tick(0.1f);
    EXPECT_TRUE(climb.seen.empty());
    EXPECT_EQ(p.percent(), 45);
    EXPECT_FLOAT_EQ(p.barShare(), 0.45f);
    EXPECT_EQ(p.text(), "Downloading 45%");
    struct Case {
        float share;
        int percent;
    } cases[] = {{-1.0f, 0}, {0.0f, 0}, {0.999f, 99}, {1.0f, 100}, {3.0f, 100}};
    for (const Case& c : cases) {
        p.ShowProgress(c.share, "x");
        EXPECT_EQ(p.percent(), c.percent) << c.share;
    }
    p.Start();
    p.Tick(0.1f);
    EXPECT_EQ(climb.seen, (std::vector<int>{100}));
}

TEST(LoadingProgress, ACallersWordsStayAndHoldTheBarWhileTheFigureClimbsBehind) {
    LoadingProgress p([](int v) { return v + 10; });
    p.Start();
    p.Tick(0.1f);
    p.ShowText("Analysing");
    for (int i = 0; i < 3; ++i) p.Tick(0.1f);
    EXPECT_EQ(p.percent(), 40);
    EXPECT_EQ(p.text(), "Analysing");
    EXPECT_FLOAT_EQ(p.barShare(), 0.1f);
    p.Start();
    p.Tick(0.1f);
    EXPECT_TRUE(p.customText());
    EXPECT_EQ(p.text(), "Analysing");
}

TEST(LoadingProgress, AShownOverlayPastItsTimeLimitSaysSoOncePerWait) {
    LoadingProgress p([](int v) { return v; }, 1.0f);
    p.Start();
    std::vector<int> due;
    for (int i = 0; i < 15; ++i)
        if (p.Tick(0.25f)) due.push_back(i);
    // Past 1 s, not at it: the fifth frame ends at 1.25 s.
    EXPECT_EQ(due, (std::vector<int>{4}));
    p.Start();
    int again = 0;
    for (int i = 0; i < 15; ++i) again += p.Tick(0.25f) ? 1 : 0;
    EXPECT_EQ(again, 1);
    // Without a limit it never is.
    LoadingProgress endless([](int v) { return v; });
    endless.Start();
    bool ever = false;
    for (int i = 0; i < 1000; ++i) ever = ever || endless.Tick(1.0f);
    EXPECT_FALSE(ever);
}

using R = LoadingScreenRules;

TEST(LoadingScreenRules, BarWidthRunsFromMinToMax) {
    EXPECT_FLOAT_EQ(R::BarWidth(0.0f), 76.86f);
    EXPECT_FLOAT_EQ(R::BarWidth(1.0f), 634.32f);
    EXPECT_NEAR(R::BarWidth(0.5f), (76.86f + 634.32f) / 2, 1e-3f);
}

TEST(LoadingScreenRules, TextShowsPercentThenTheNetworkNoticeCountdown) {
    const std::string notice = R::kNotice;
    struct Case {
        float progress, elapsed;
        int waitingMs;
        std::string text;
    } cases[] = {
        {0.0f, 0.0f, 15000, "0%"},
        {0.999f, 1.0f, 15000, "99%"},
        {0.5f, 9.0f, 15000, "50%"},  // never at or below half way
        {0.9f, 5.0f, 15000, "90%"},  // only after 5 s
        {0.9f, 5.2f, 15000, notice + "10s"},
        {0.9f, 14.5f, 15000, notice + "1s"},
        {0.9f, 15.0f, 15000, notice + "0s"},
        {0.9f, 40.0f, 15000, notice + "0s"},
        {0.6f, 6.0f, 8999, notice + "2s"},  // whole seconds of the waiting time
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::Text(c.progress, c.elapsed, c.waitingMs), c.text)
            << c.progress << " at " << c.elapsed << " s";
}

}  // namespace
