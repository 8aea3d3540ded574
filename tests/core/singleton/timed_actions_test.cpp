// Actions run later: on the shared component, on the caller's own, and the general helpers.
#include <gtest/gtest.h>

#include "core/coroutine_function.h"
#include "core/game_utils.h"
#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/time/time.h"

namespace {

// An empty component that can own actions or run routines, and be destroyed by a test.
struct Owner : eng::Component {};

class TimedActions : public ::testing::Test {
protected:
    eng::Engine engine;
    int runs = 0;
    std::function<void()> Count() {
        return [this] { ++runs; };
    }
};

// Two frames of 0.1 s leave 0.1 s of the 0.3 s wait. The 20 frames at scale 0 add nothing, so a
// single further frame completes it. The last five frames show that the action does not repeat.
TEST_F(TimedActions, PlayAfterTimeWaitsScaledSecondsAndTimeScaleZeroHoldsIt) {
    CoroutineFunction::PlayAfterTime(0.3f, Count());
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(runs, 0);
    eng::Time::SetTimeScale(0);
    engine.RunFrames(20, 0.1f);
    EXPECT_EQ(runs, 0);
    eng::Time::SetTimeScale(1);
    engine.Frame(0.1f);
    EXPECT_EQ(runs, 1);
    engine.RunFrames(5, 0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimedActions, PlayAfterTimeWithoutAnActionWaitsAndDoesNothing) {
    CoroutineFunction::PlayAfterTime(0.1f, nullptr);
    engine.RunFrames(3, 0.1f);
    // The shared component is created even for a missing action, and there is one of it.
    EXPECT_EQ(eng::FindObjectsByType<CoroutineFunction>().size(), 1u);
}

TEST_F(TimedActions, PlayAfterTimeDropsTheActionWhenItsOwnerDied) {
    auto* owner = eng::CreateObject("owner")->AddComponent<Owner>();
    auto* survivor = eng::CreateObject("survivor")->AddComponent<Owner>();
    CoroutineFunction::PlayAfterTime(0.2f, Count(), owner);
    CoroutineFunction::PlayAfterTime(0.2f, Count(), survivor);
    engine.Frame(0.1f);
    // The owner dies at 0.1 s of a 0.2 s wait. Both actions raise the same counter, so a total of
    // 1 means that the survivor's ran and the dead owner's was dropped.
    eng::Destroy(&owner->gameObject());
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimedActions, ActionsOfTheSharedComponentSurviveASceneSwitch) {
    eng::SceneManager::RegisterScene("Next", [](eng::Scene&) {});
    CoroutineFunction::PlayAfterTime(0.3f, Count());
    eng::SceneManager::LoadScene("Next");
    // Four frames cover the 0.3 s wait, with the scene switch requested before the first of them.
    engine.RunFrames(4, 0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimedActions, RoutinesOnTheCallersComponentEndWithIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing and
        // convert to it.
        eng::Routine (*make)(std::function<void()>);
    };
    const Case cases[] = {
        {"DelayCall",
         [](std::function<void()> a) { return CoroutineFunction::DelayCall(0.2f, a); }},
        {"DelayInvoke", [](std::function<void()> a) { return GameUtils::DelayInvoke(0.2f, a); }},
        {"NextFrameInvoke", [](std::function<void()> a) { return GameUtils::NextFrameInvoke(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs = 0;
        auto* kept = eng::CreateObject("kept")->AddComponent<Owner>();
        auto* dying = eng::CreateObject("dying")->AddComponent<Owner>();
        kept->StartRoutine(c.make(Count()));
        dying->StartRoutine(c.make(Count()));
        // Destroys the component, not its object, so the routine must be tied to the component
        // itself. Two routines were started, hence the expected count of 1.
        eng::Destroy(dying);
        // Three frames of 0.1 s outlast the 0.2 s delays as well as the single-frame wait.
        engine.RunFrames(3, 0.1f);
        EXPECT_EQ(runs, 1);
        // A missing action is skipped.
        kept->StartRoutine(c.make(nullptr));
        engine.RunFrames(3, 0.1f);
        EXPECT_EQ(runs, 1);
        eng::Destroy(&kept->gameObject());
    }
}

TEST(SafeInvoke, RunsPresentActionsAndSkipsMissingOnes) {
    int runs = 0;
    // Calling an empty std::function throws std::bad_function_call, so the two missing forms below
    // must be caught before the call.
    GameUtils::SafeInvoke([&] { ++runs; });
    GameUtils::SafeInvoke(nullptr);
    GameUtils::SafeInvoke(std::function<void()>{});
    EXPECT_EQ(runs, 1);
}

}  // namespace
