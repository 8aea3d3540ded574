// The stage's decorations move on screen: a week's mirror ball turns and its clouds drift, seen
// in two screenshots of a real window taken while play holds still.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/stage/stage_motion.h"
#include "support/job_frames.h"
#include "support/screenshot.h"
#include "support/play_window_test.h"
#include "support/test_names.h"
#include "support/current_play.h"

namespace {

using StageMotionWindow = play_window::WindowTest;

// Share of pixels of a box that differ clearly between two screenshots.
float Changed(const screenshot::Shot& a, const screenshot::Shot& b, int x0, int y0, int x1, int y1) {
    int n = 0, changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const screenshot::Rgb p = a.At(x, y), q = b.At(x, y);
            changed += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.15f ? 1 : 0;
        }
    return n ? static_cast<float>(changed) / n : 0.0f;
}

struct Case {
    const char* song;
    const char* first;
    const char* second;
    int y0, y1;  // the band of the screen the decoration moves in (from the top)
};

class StageMotionWindowCase : public StageMotionWindow, public ::testing::WithParamInterface<Case> {};

TEST_P(StageMotionWindowCase, TheDecorationsMoveWhilePlayHoldsStill) {
    const Case c = GetParam();
    std::string error;
    ASSERT_TRUE(StartDesktopPlay(c.song, DifficultMode::normal, &error)) << error;
    // Until the week's stage, with its decorations, has loaded: each frame once the loading
    // jobs started so far have ended.
    auto decorated = [] {
        return !eng::FindObjectsByType<RotationLoop>().empty() || !eng::FindObjectsByType<MovingLoop>().empty();
    };
    ASSERT_TRUE(test_support::StepFrames([&] { Frame(); }, decorated, 600));
    GameController* gc = play_test::CurrentPlay();
    ASSERT_TRUE(gc);
    // Play holds still (the camera does not turn between the singers), the decorations do not.
    RunFor(0.5);
    gc->motion().PauseGame();
    RunFor(0.3);
    screenshot::Shot a(Shot(c.first));
    RunFor(1.5);
    screenshot::Shot b(Shot(c.second));
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_GT(Changed(a, b, 0, c.y0, 540, c.y1), 0.02f) << "the decoration moved";
    EXPECT_LT(Changed(a, b, 0, 700, 540, 960), 0.01f) << "the stage itself held still";
}

// The neon week's mirror ball turns; the sunset week's clouds drift.
INSTANTIATE_TEST_SUITE_P(Weeks, StageMotionWindowCase,
                         ::testing::Values(Case{"kip-lumen_neon-alley", "stage_motion_neon_a.png", "stage_motion_neon_b.png", 10, 180},
                                           Case{"nova-reyes_first-light", "stage_motion_sunset_a.png", "stage_motion_sunset_b.png", 60, 200}),
                         [](const auto& info) { return test_support::CaseName(info.param.song); });

}  // namespace
