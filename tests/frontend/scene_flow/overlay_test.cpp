// The loading overlays: the fake progress, the fade-in and fade-out with the destroy after it,
// a start that calls off a pending dismissal, the time limit, custom texts; the panel overlay.
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "frontend/fake_progress.h"
#include "frontend/scene_loading.h"
#include "scene_flow_fixture.h"

namespace {

using flow_test::kDt;
using flow_test::SceneFlowTest;

// The index picks the table entry that is added: entry 13 adds 1, entry 15 adds 3 and entry 17
// adds 5, while entries 0 and 12 add nothing. So 40 with entry 15 gives 43, and 98 with entry 17
// stops at 99 instead of 103. A figure already at 100 stays there and is not pulled back to 99.
TEST(FakeProgress, StepsByTheTableAndStopsAt99) {
    struct Case {
        int percent, index, expected;
    } cases[] = {
        {0, 0, 0},   {0, 12, 0},  {0, 13, 1},   {0, 17, 5},    {40, 15, 43}, {93, 17, 98},
        {94, 17, 99}, {98, 13, 99}, {98, 17, 99}, {99, 17, 99}, {100, 17, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FakeProgress::Step(c.percent, c.index), c.expected)
            << c.percent << " + entry " << c.index;
}

// Whatever is drawn, a tick never lowers the figure and adds at most 5. The 2000 draws give it
// time to reach 99, where it must stay.
TEST(FakeProgress, RandomDrawsNeverPass99) {
    int p = 0;
    for (int i = 0; i < 2000; ++i) {
        const int next = FakeProgress::Tick(p);
        ASSERT_GE(next, p);
        ASSERT_LE(next - p, 5);
        p = next;
    }
    EXPECT_EQ(p, 99);
}

using AlphaLoadingTest = SceneFlowTest;

TEST_F(AlphaLoadingTest, FadesInShowsPercentFadesOutAndIsDestroyedHalfASecondLater) {
    AlphaLoading* overlay = AlphaLoading::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(AlphaLoading::Instance(), overlay);
    overlay->StartLoading();
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    EXPECT_EQ(overlay->loadingText->text, "0%");
    engine.Frame(kDt);
    engine.Frame(kDt);
    // Two frames of 0.1 s into a fade of half a second give 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(overlay->alpha(), 0.4f, 0.05f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(overlay->alpha(), 1.0f);
    Run(10.0f);
    EXPECT_LE(overlay->percent(), 99);
    EXPECT_GT(overlay->percent(), 0);
    EXPECT_EQ(overlay->loadingText->text, std::to_string(overlay->percent()) + "%");

    // A scene change keeps it.
    eng::SceneManager::LoadScene("Target");
    // The requested scene replaces the old one during a frame, so one must run before the overlay
    // is looked up again.
    engine.Frame(kDt);
    ASSERT_EQ(AlphaLoading::Existing(), overlay);

    overlay->EndLoading();
    Run(0.2f);
    EXPECT_EQ(overlay->loadingText->text, "100%");
    EXPECT_LT(overlay->alpha(), 1.0f);
    // This makes 0.3 s since EndLoading, so the overlay must still exist; the next 0.2 s completes
    // the half second and it is gone.
    Run(0.1f);
    ASSERT_EQ(AlphaLoading::Existing(), overlay);
    Run(0.2f);
    EXPECT_EQ(AlphaLoading::Existing(), nullptr);

    AlphaLoading* next = AlphaLoading::Instance();
    ASSERT_NE(next, nullptr);
    // The old overlay ended at 100 and went with its object, so a new one starts from 0.
    EXPECT_EQ(next->percent(), 0);
}

TEST_F(AlphaLoadingTest, StartLoadingCallsOffAPendingDestroyAndTheRunningFade) {
    AlphaLoading* overlay = AlphaLoading::Instance();
    overlay->StartLoading();
    Run(1.0f);
    overlay->EndLoading();
    // 0.3 s into the half second before the destroy, so the dismissal is still pending when the
    // next start comes.
    Run(0.3f);
    ASSERT_TRUE(overlay->dismissing());
    overlay->StartLoading();
    EXPECT_FALSE(overlay->dismissing());
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    // Long enough for both the 0.2 s left of the old destroy and the whole new fade-in, so a
    // destroy that was not called off would show here.
    Run(2.0f);
    ASSERT_EQ(AlphaLoading::Existing(), overlay);
    // The fade-out was killed, so it does not pull the fade-in back down.
    EXPECT_FLOAT_EQ(overlay->alpha(), 1.0f);
    // The figure was kept, not reset: the dismissal had set it to 100.
    EXPECT_EQ(overlay->percent(), 100);
}

TEST_F(AlphaLoadingTest, TemplateTimeLimitDismissesOnceAndTheOverlayGoes) {
    AlphaLoading* overlay = AlphaLoading::Instance();
    EXPECT_EQ(overlay->progress().timeLimit(), AlphaLoading::kTemplateTimeLimit);
    overlay->StartLoading();
    // The two runs end just below and just above a limit of about 30 s, so they have to change
    // along with the template's limit.
    Run(29.9f);
    ASSERT_EQ(AlphaLoading::Existing(), overlay);
    EXPECT_FALSE(overlay->dismissing());
    // Past the limit the dismissal starts once; its destroy is not restarted every frame.
    Run(0.2f);
    EXPECT_TRUE(overlay->dismissing());
    // Counted from the dismissal, this exceeds the half second before the destroy. A destroy
    // restarted on every frame would never come due.
    Run(0.6f);
    EXPECT_EQ(AlphaLoading::Existing(), nullptr);
}

TEST_F(AlphaLoadingTest, CustomTextStaysUntilTheOverlayIsDestroyed) {
    AlphaLoading* overlay = AlphaLoading::Instance();
    overlay->StartLoading();
    overlay->ShowCustomLoadingText("Downloading 40%");
    Run(1.0f);
    EXPECT_EQ(overlay->loadingText->text, "Downloading 40%");
    // A new start keeps the caller's text. Only a new overlay, made after this one is destroyed,
    // shows the percentage again.
    overlay->StartLoading();
    Run(0.5f);
    EXPECT_EQ(overlay->loadingText->text, "Downloading 40%");
    overlay->EndLoading();
    Run(0.6f);
    AlphaLoading* next = AlphaLoading::Instance();
    next->StartLoading();
    engine.Frame(kDt);
    EXPECT_FALSE(next->progress().customText());
    EXPECT_EQ(next->loadingText->text, std::to_string(next->percent()) + "%");
}

TEST_F(AlphaLoadingTest, EndLoadingWithoutOverlayMakesOneAndRemovesIt) {
    ASSERT_EQ(AlphaLoading::Existing(), nullptr);
    // The fixture's provider answers with AlphaLoading::Instance(), which creates an overlay when
    // there is none, so ending a wait that never began still needs the normal removal.
    eng::CurrentLoadingOverlay()->EndLoading();
    AlphaLoading* overlay = AlphaLoading::Existing();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->percent(), 100);
    Run(0.5f);
    EXPECT_EQ(AlphaLoading::Existing(), nullptr);
}

TEST_F(AlphaLoadingTest, ASecondOverlayObjectDestroysItself) {
    AlphaLoading* first = AlphaLoading::Instance();
    eng::GameObject* copy = AlphaLoading::MakeTemplate(nullptr);
    // No frame has run since the copy was made, so it marks itself destroyed during its creation,
    // and the first overlay remains the instance.
    EXPECT_TRUE(copy->destroyed());
    EXPECT_EQ(AlphaLoading::Instance(), first);
}

using SceneLoadingTest = SceneFlowTest;

// Unlike the fading overlay, this one is not destroyed at the end of a wait: its panels are hidden
// a moment later and the same object serves the next wait, even after a scene change.
TEST_F(SceneLoadingTest, HidesAfterCreationShowsOnStartAndHidesAfterEnd) {
    SceneLoading* s = SceneLoading::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->panelsShown());
    Run(0.2f);
    EXPECT_FALSE(s->panelsShown());

    s->StartLoading();
    EXPECT_TRUE(s->panelsShown());
    EXPECT_EQ(s->loadingText->text, "0%");
    Run(1.0f);
    EXPECT_GT(s->percent(), 0);
    s->EndLoading();
    EXPECT_EQ(s->percent(), 100);
    Run(0.1f);
    // Started again before the hide: the hide is called off.
    s->StartLoading();
    // A hide takes effect within 0.2 s, as the other runs show, so after 0.5 s panels still shown
    // mean that the hide was called off.
    Run(0.5f);
    EXPECT_TRUE(s->panelsShown());
    s->EndLoading();
    Run(0.2f);
    EXPECT_FALSE(s->panelsShown());
    eng::SceneManager::LoadScene("Target");
    engine.Frame(kDt);
    EXPECT_EQ(SceneLoading::Instance(), s);
}

}  // namespace
