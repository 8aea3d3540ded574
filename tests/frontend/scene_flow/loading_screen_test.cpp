// The boot screen: the bar's width and the text for progress and time, and the screen in a
// boot scene loading its target behind a growing bar.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "frontend/loading_screen.h"
#include "scene_flow_fixture.h"

namespace {

using flow_test::kDt;
using flow_test::SceneFlowTest;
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

using LoadingScreenTest = SceneFlowTest;

TEST_F(LoadingScreenTest, BootSceneBarGrowsUntilTheTargetReplacesIt) {
    eng::SceneManager::RegisterScene("Boot", [](eng::Scene&) { LoadingScreen::Build("Target"); });
    eng::SceneManager::LoadScene("Boot");
    engine.Frame(kDt);
    ASSERT_EQ(Active(), "Boot");
    auto* screen = eng::FindFirstObjectByType<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    auto width = [&] { return screen->fill->gameObject().GetComponent<eng::RectTransform>()->Size().x; };

    std::vector<float> widths;
    std::vector<std::string> texts;
    while (Active() == "Boot" && widths.size() < 20) {
        engine.Frame(kDt);
        if (Active() != "Boot") break;
        widths.push_back(width());
        texts.push_back(screen->percentText->text);
    }
    EXPECT_EQ(Active(), "Target");
    EXPECT_EQ(loads["Target"], 1);
    ASSERT_GE(widths.size(), 2u);
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_GE(widths[i], widths[i - 1]);
    EXPECT_GT(widths.back(), widths.front());
    EXPECT_GT(widths.back(), R::kFillMinWidth);
    EXPECT_NE(texts.front(), texts.back());
    EXPECT_EQ(texts.back().back(), '%');
}

TEST_F(LoadingScreenTest, UnknownTargetKeepsTheBootScreenAtZero) {
    eng::SceneManager::RegisterScene("Boot", [](eng::Scene&) { LoadingScreen::Build("Missing"); });
    eng::SceneManager::LoadScene("Boot");
    Run(1.0f);
    EXPECT_EQ(Active(), "Boot");
    auto* screen = eng::FindFirstObjectByType<LoadingScreen>();
    EXPECT_EQ(screen->percentText->text, "0%");
}

}  // namespace
