// Scene changes through SceneController and the interstitial gate: for each game-start count
// and advert outcome the target loads exactly once, at the right moment; a busy change ignores
// further calls; an unknown scene ends the change.
#include <gtest/gtest.h>

#include "core/player_keys.h"
#include "core/interstitial_gate.h"
#include "frontend/scene_controller.h"
#include "scene_flow_fixture.h"

namespace {

using flow_test::AdOutcome;
using flow_test::kDt;
using flow_test::SceneFlowTest;

// Adds nothing to SceneController; it only gives the tests a component type that they can put on
// an object.
class Screen final : public SceneController {};

class SceneChangeTest : public SceneFlowTest {
protected:
    Screen* MakeScreen() { return eng::CreateObject("Screen")->AddComponent<Screen>(); }
};

// With counts 0 and 1 no advert is asked for and the target loads after 1 s. With counts 2 and 7
// the gate asks at 1 s, then the load follows at once if nothing is shown, on the close if an
// advert is shown, or at the time limit if it never closes.
TEST_F(SceneChangeTest, TargetLoadsOnceForEveryCountAndAdvertOutcome) {
    struct Case {
        int gameStarts;
        AdOutcome outcome;
        bool asksAdvert;
        float closeAfter;   // seconds after the request when the advert reports its close
        float loadedAfter;  // seconds after LoadScene until the target is active
    } cases[] = {
        {0, AdOutcome::ShownThenClosed, false, 0, 1.0f},
        {1, AdOutcome::ShownThenClosed, false, 0, 1.0f},
        {2, AdOutcome::NoneShown, true, 0, 1.0f},
        {2, AdOutcome::ShownThenClosed, true, 3.0f, 3.0f},
        {7, AdOutcome::ShownClosedTwice, true, 2.0f, 2.0f},
        {2, AdOutcome::ShownNeverClosed, true, 0, 1.0f + InterstitialGate::kTimeLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.gameStarts << ", outcome "
                                        << static_cast<int>(c.outcome));
        eng::SceneManager::LoadScene("From");
        engine.Frame(kDt);
        // Cleared after "From" has loaded again, so each row counts only the loads of its own
        // change.
        loads.clear();
        adverts = {};
        adverts.outcome = c.outcome;
        PlayCounter::SetPlayGameCount(c.gameStarts);

        Screen* screen = MakeScreen();
        screen->LoadScene("Target");
        EXPECT_TRUE(screen->isChangingScene);
        ASSERT_NE(AlphaLoading::Existing(), nullptr);
        // Nine frames pass with the old scene still active; the tenth, run below, is the one in
        // which the gate asks.
        Run(0.9f);
        EXPECT_EQ(Active(), "From");
        Run(0.1f);
        EXPECT_EQ(adverts.requests, c.asksAdvert ? 1 : 0);
        if (c.asksAdvert) {
            EXPECT_FALSE(adverts.isMainSeen.front());
        }
        if (c.closeAfter > 0) {
            // closeAfter counts from LoadScene and 1 s has already run, so a close at 3 s needs 2
            // s more.
            Run(c.closeAfter - 1.0f);
            EXPECT_EQ(Active(), "From");
            adverts.Close();
        }
        // What is left after the time already run: 3 - 1 - 2 = 0 for the close at 3 s, and the
        // whole time limit for the advert that never closes.
        const float left = c.loadedAfter - 1.0f - (c.closeAfter > 0 ? c.closeAfter - 1.0f : 0);
        if (left > 0.05f) {
            // Stops one frame short to show that the load is not early; the two frames after it
            // then cross the moment itself.
            Run(left - kDt);
            EXPECT_EQ(Active(), "From");
        }
        Run(2 * kDt);
        EXPECT_EQ(Active(), "Target");
        adverts.Close();  // a late close of the advert
        Run(1.0f);
        EXPECT_EQ(loads["Target"], 1);
        EXPECT_EQ(Active(), "Target");
    }
}

TEST_F(SceneChangeTest, SecondLoadSceneInTheSameFrameDoesNothing) {
    Screen* screen = MakeScreen();
    screen->LoadScene("Target");
    // The first call has already marked the screen as changing, so this one is dropped, not
    // queued.
    screen->LoadScene("Other");
    Run(1.5f);
    EXPECT_EQ(Active(), "Target");
    EXPECT_EQ(loads["Target"], 1);
    EXPECT_EQ(loads["Other"], 0);
}

TEST_F(SceneChangeTest, UnknownSceneEndsTheChangeAndFreesTheScreen) {
    Screen* screen = MakeScreen();
    screen->LoadScene("Nowhere");
    // The load is tried and fails after the usual wait. The screen must then be free again and the
    // overlay on its way out, or the player would be stuck behind it.
    Run(1.0f);
    EXPECT_FALSE(screen->isChangingScene);
    ASSERT_NE(AlphaLoading::Existing(), nullptr);
    EXPECT_TRUE(AlphaLoading::Existing()->dismissing());
    Run(0.6f);
    EXPECT_EQ(AlphaLoading::Existing(), nullptr);
    EXPECT_EQ(Active(), "From");

    screen->LoadScene("Target");
    Run(1.1f);
    EXPECT_EQ(Active(), "Target");
}

// The routine belongs to a screen that is destroyed before the advert closes. Neither the close
// nor the time limit may then run the callback.
TEST_F(SceneChangeTest, GateOwnerGoneMeansNoLoad) {
    PlayCounter::SetPlayGameCount(5);
    adverts.outcome = AdOutcome::ShownThenClosed;
    Screen* screen = MakeScreen();
    int loaded = 0;
    screen->StartRoutine(InterstitialGate::Pass(screen->Self(), [&] { ++loaded; }));
    eng::Destroy(&screen->gameObject());
    adverts.Close();
    Run(InterstitialGate::kTimeLimit + 1);
    EXPECT_EQ(loaded, 0);
}

}  // namespace
