// Screen adaptation: the safe-area anchors, the events a screen change raises, the scale match.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "frontend/canvas_helper.h"

namespace {

class ScreenAdaptation : public ::testing::Test {
protected:
    eng::Engine engine;
    // The switch is static, so a test that sets it must not leave the next one running as a phone.
    void TearDown() override { CanvasHelper::onPhone = false; }

    static CanvasHelper* MakeCanvas(bool withSafeArea) {
        eng::GameObject* g = eng::CreateObject("Canvas");
        // Kept inactive until the canvas, the optional child and the helper are all in place, so
        // that activation finds a complete object.
        g->SetActive(false);
        g->AddComponent<eng::Canvas>();
        if (withSafeArea) {
            auto* area = eng::CreateObject("SafeArea", g)->AddComponent<eng::RectTransform>();
            area->anchorMin = {0, 0};
            area->anchorMax = {1, 1};
            area->sizeDelta = {0, 0};
        }
        auto* h = g->AddComponent<CanvasHelper>();
        g->SetActive(true);
        return h;
    }
};

// Each edge of the safe area is divided by the screen's size. For {0, 100, 1000, 1800} on 1000 ×
// 2000 the lower anchor is 100 / 2000 = 0.05 and the upper one (100 + 1800) / 2000 = 0.95.
TEST_F(ScreenAdaptation, TheSafeAreaChildGetsTheSafeAreaAsAnchors) {
    struct Case {
        eng::ScreenRect safe;  // of a 1000 × 2000 screen
        eng::Vec2 min, max;
    } cases[] = {
        {{0, 0, 1000, 2000}, {0, 0}, {1, 1}},
        {{0, 100, 1000, 1800}, {0, 0.05f}, {1, 0.95f}},
        {{50, 0, 900, 1900}, {0.05f, 0}, {0.95f, 0.95f}},
    };
    eng::detail::SetScreenSize(1000, 2000);
    for (const Case& c : cases) {
        eng::detail::SetSafeArea(c.safe);
        CanvasHelper* h = MakeCanvas(true);
        engine.RunFrames(2);
        const eng::RectTransform* a = h->safeArea();
        // An assert and not an expect, because the lines below read through the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(a->anchorMin.x, c.min.x, 1e-6f);
        EXPECT_NEAR(a->anchorMin.y, c.min.y, 1e-6f);
        EXPECT_NEAR(a->anchorMax.x, c.max.x, 1e-6f);
        EXPECT_NEAR(a->anchorMax.y, c.max.y, 1e-6f);
        EXPECT_EQ(CanvasHelper::GetSafeAreaSize(), (eng::Vec2{0, 0}));
        eng::Destroy(&h->gameObject());
        // The frame lets the destroyed canvas leave the shared list; the check at the end needs
        // the bare canvas to be first in it.
        engine.RunFrames(1);
    }
    // A canvas without the child is registered and watched, and fits nothing.
    CanvasHelper* bare = MakeCanvas(false);
    engine.RunFrames(2);
    EXPECT_EQ(bare->safeArea(), nullptr);
    EXPECT_EQ(CanvasHelper::registeredCanvases().front(), bare);
}

TEST_F(ScreenAdaptation, OnlyTheChangesThatMatterRaiseEventsAndRefit) {
    int resolution = 0, orientation = 0;
    auto r = CanvasHelper::onResolutionChange.Subscribe([&] { ++resolution; });
    auto o = CanvasHelper::onOrientationChange.Subscribe([&] { ++orientation; });
    eng::detail::SetScreenSize(1080, 1920);
    CanvasHelper* first = MakeCanvas(true);
    // With two canvases alive, a count of 1 shows that the event is raised once for a change and
    // not once for each canvas.
    CanvasHelper* second = MakeCanvas(true);
    engine.RunFrames(2);
    // Desktop: a new window size is a resolution change, raised once by the first canvas.
    eng::detail::SetScreenSize(1920, 1080);
    engine.RunFrames(3);
    EXPECT_EQ(resolution, 1);
    EXPECT_TRUE(CanvasHelper::isLandscape());
    // Phone (from a fresh start, upright): a resolution change alone raises nothing; a new
    // safe area refits every canvas.
    eng::Destroy(&first->gameObject());
    eng::Destroy(&second->gameObject());
    engine.RunFrames(1);
    // The state shared by the canvases outlives their objects, so without this the phone part
    // would be compared with the desktop's last screen. The subscriptions above must survive it,
    // since orientation changes are still counted below.
    CanvasHelper::ResetShared();
    CanvasHelper::onPhone = true;
    // Only this counter is set back. The orientation count is still expected to be 0 further down,
    // so turning the desktop window on its side must not have raised that event.
    resolution = 0;
    eng::detail::SetScreenSize(1000, 1920);
    first = MakeCanvas(true);
    second = MakeCanvas(true);
    engine.RunFrames(2);
    eng::detail::SetScreenSize(1000, 1900);
    engine.RunFrames(2);
    EXPECT_EQ(resolution, 0);
    EXPECT_EQ(orientation, 0);
    // The safe area ends at 950 of a height of 1900, hence the upper anchor of 0.5 on both
    // canvases.
    eng::detail::SetSafeArea({0, 0, 1000, 950});
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(first->safeArea()->anchorMax.y, 0.5f);
    EXPECT_FLOAT_EQ(second->safeArea()->anchorMax.y, 0.5f);
    eng::detail::SetScreenSize(1900, 1000);  // turned on its side
    engine.RunFrames(1);
    EXPECT_EQ(orientation, 1);
    EXPECT_TRUE(CanvasHelper::isLandscape());
}

// The reference is 640 / 1137.78, or 0.5625. A screen of 1536 × 2048 has 0.75, which is wider, and
// gives 1; 1080 × 2340 has about 0.46 and gives 0. An equal ratio also gives 0, and an empty
// screen gives -1 in place of a match.
TEST(ScaleMatch, WiderThanNineBySixteenScalesWithTheHeight) {
    const eng::Vec2 ref{640.0f, 1137.7778f};
    struct Case {
        float w, h, match;
    } cases[] = {
        {1080, 2340, 0},  // 9:19.5 phone
        {1536, 2048, 1},  // 3:4 tablet
        {1080, 1920, 0},  // exactly 9:16
        {720, 1280, 0},   {540, 960, 0}, {1920, 1080, 1}, {1000, 1000, 1},
        {0, 0, -1},       // no screen: nothing to fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasScaleMatchModifier::MatchFor(ref, c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST_F(ScreenAdaptation, TheMatchFollowsTheWidthOnlyAndIsCheckedEveryFrame) {
    eng::detail::SetScreenSize(1080, 2340);
    eng::GameObject* g = eng::CreateObject("Canvas");
    auto* canvas = g->AddComponent<eng::Canvas>();
    // Neither possible result is 0.5, so the 0 checked below must come from the modifier. It is
    // there before any frame has run, so it is set as the component is added.
    canvas->matchWidthOrHeight = 0.5f;
    g->AddComponent<CanvasScaleMatchModifier>();
    EXPECT_EQ(canvas->matchWidthOrHeight, 0);
    eng::detail::SetScreenSize(1536, 2048);
    engine.RunFrames(1);
    EXPECT_EQ(canvas->matchWidthOrHeight, 1);
    // At 1536 × 4000 the ratio is 0.384, which would give 0 if it were worked out again. The match
    // stays 1 because the width is the same as before.
    eng::detail::SetScreenSize(1536, 4000);  // only the height changed: left as it was
    engine.RunFrames(1);
    EXPECT_EQ(canvas->matchWidthOrHeight, 1);
}

}  // namespace
