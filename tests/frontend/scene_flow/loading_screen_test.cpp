// The boot screen in a boot scene, loading its target behind a growing bar.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "frontend/loading_screen.h"
#include "scene_flow_fixture.h"

namespace {

using flow_test::kDt;
using flow_test::SceneFlowTest;
using R = LoadingScreenRules;

using LoadingScreenTest = SceneFlowTest;

// Samples the bar and its text after each frame for as long as the boot scene is active, then
// checks that the width never shrinks and ends larger than it began.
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
    // The limit of 20 samples ends the loop if the target never becomes active; the check after it
    // then fails instead of hanging.
    while (Active() == "Boot" && widths.size() < 20) {
        engine.Frame(kDt);
        // Checked again after the frame, because the screen belongs to the boot scene and must not
        // be read once the target has replaced it.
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
    // A plain percentage ends in '%', while the network notice ends in its seconds, as in "10s".
    EXPECT_EQ(texts.back().back(), '%');
}

TEST_F(LoadingScreenTest, UnknownTargetKeepsTheBootScreenAtZero) {
    // "Missing" is never registered, so there is no load whose progress could move the figure.
    eng::SceneManager::RegisterScene("Boot", [](eng::Scene&) { LoadingScreen::Build("Missing"); });
    eng::SceneManager::LoadScene("Boot");
    Run(1.0f);
    EXPECT_EQ(Active(), "Boot");
    auto* screen = eng::FindFirstObjectByType<LoadingScreen>();
    EXPECT_EQ(screen->percentText->text, "0%");
}

}  // namespace
