// Hook order, Start before Update in hierarchy order, objects made mid-frame, activation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"
#include "engine/time/routine.h"
#include "engine/time/time.h"
#include "recorder.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs an arbitrary action in one of its hooks.
class Hooked : public eng::Component {
public:
    // An empty std::function tests false, so a hook that the test leaves unset does nothing.
    std::function<void(Hooked&)> onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    int updates = 0;
    void Start() override {
        if (onStart) onStart(*this);
    }
    void Update() override {
        updates++;
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

class FrameOrder : public ::testing::Test {
protected:
    HookLog log;  // outlives the engine, whose teardown still writes to it
    eng::Engine engine;
    // AddComponent runs Awake and OnEnable at once, so both lines are in the log when this
    // returns. Tests that look at frame hooks alone clear the log after their last Make.
    eng::GameObject* Make(const char* name, eng::GameObject* parent = nullptr) {
        eng::GameObject* g = eng::CreateObject(name, parent);
        g->AddComponent<Recorder>(log);
        return g;
    }
};

TEST_F(FrameOrder, HooksOfOneComponentRunInLifeOrder) {
    log.withFixed = true;
    eng::GameObject* a = Make("a");
    EXPECT_THAT(log.lines, ElementsAre("a.Awake", "a.OnEnable"));  // at once, on AddComponent
    engine.Frame(0.01f);                                           // shorter than a fixed step
    engine.Frame(0.01f);  // one fixed step falls due, before Update
    eng::Destroy(a);
    // The fixed step is 0.02 s. The first frame leaves 0.01 s waiting, and the second brings the
    // sum to 0.02 s, so a single FixedUpdate comes ahead of the second Update. Start is not
    // repeated, and Destroy adds its two lines without needing a frame.
    EXPECT_THAT(log.lines, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                       "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                       "a.OnDisable", "a.OnDestroy"));
}

TEST_F(FrameOrder, EveryNewComponentStartsBeforeAnyUpdateInHierarchyOrder) {
    // Made in an order unlike the hierarchy: roots first, then children, then a grandchild.
    eng::GameObject* root1 = Make("root1");
    // Made before root1's children, yet it has to come after the whole of root1's subtree in each
    // pass.
    Make("root2");
    Make("child1b", root1);
    // Siblings keep the order in which they were made, so child1b stays ahead of child1a whatever
    // their names suggest.
    eng::GameObject* child1a = Make("child1a", root1);
    Make("grandchild", child1a);
    log.lines.clear();
    // One frame makes three full passes over the tree, each depth-first: all Starts, then all
    // Updates, then all LateUpdates.
    engine.Frame(1.0f / 60);
    EXPECT_THAT(
        log.lines,
        ElementsAre("root1.Start", "child1b.Start", "child1a.Start", "grandchild.Start",
                    "root2.Start", "root1.Update", "child1b.Update", "child1a.Update",
                    "grandchild.Update", "root2.Update", "root1.LateUpdate", "child1b.LateUpdate",
                    "child1a.LateUpdate", "grandchild.LateUpdate", "root2.LateUpdate"));
}

TEST_F(FrameOrder, StartRunsOnce) {
    Make("a");
    engine.RunFrames(3);
    EXPECT_THAT(log.Of("Start"), ElementsAre("a.Start"));
    // Three updates show that the component really went through all three frames, so the single
    // Start is not due to a component left out.
    EXPECT_EQ(log.Of("Update").size(), 3u);
}

// Made from each step that runs game code.
class MadeMidFrame : public FrameOrder, public ::testing::WithParamInterface<const char*> {};

// Whichever step makes the object, Awake and OnEnable come at once while Start, Update and
// LateUpdate wait for the next frame. This holds even for an object made during the Start step,
// before any Update of that frame.
TEST_P(MadeMidFrame, FirstStartsAndUpdatesInTheNextFrame) {
    const std::string step = GetParam();
    auto* maker = eng::CreateObject("maker")->AddComponent<Hooked>();
    // Update and LateUpdate call the action again in the second frame. Without this flag a second
    // "late" would be made there and its lines would break the last check.
    bool made = false;
    // Captures locals of the test body by reference although the component lives on until the
    // fixture's engine is torn down. That works because no frame runs after the body, and the
    // hooks called at teardown are left unset.
    auto make = [&](Hooked&) {
        if (made) return;
        made = true;
        Make("late");
    };
    // One of the three hooks is set per parameter; the others stay empty.
    if (step == "Start") maker->onStart = make;
    if (step == "Update") maker->onUpdate = make;
    if (step == "LateUpdate") maker->onLateUpdate = make;

    engine.Frame(1.0f / 60);
    EXPECT_THAT(log.lines, ElementsAre("late.Awake", "late.OnEnable"));
    engine.Frame(1.0f / 60);
    EXPECT_THAT(log.lines, ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                       "late.LateUpdate"));
}

INSTANTIATE_TEST_SUITE_P(Steps, MadeMidFrame, ::testing::Values("Start", "Update", "LateUpdate"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(FrameOrder, ComponentAddedBetweenFramesStartsInTheNextFrame) {
    // An empty frame first, so that the object is added to an engine already running, not before
    // its first frame.
    engine.Frame(1.0f / 60);
    Make("a");
    engine.Frame(1.0f / 60);
    EXPECT_THAT(log.Of("Start"), ElementsAre("a.Start"));
    EXPECT_THAT(log.Of("Update"), ElementsAre("a.Update"));
}

TEST_F(FrameOrder, InactiveObjectsWaitForStartUntilActivated) {
    eng::GameObject* a = eng::CreateObject("a");
    // Deactivated before the component is added; in the other order OnEnable would already have
    // run.
    a->SetActive(false);
    a->AddComponent<Recorder>(log);
    EXPECT_THAT(log.lines, ElementsAre("a.Awake"));  // no OnEnable while inactive
    engine.RunFrames(2);
    EXPECT_THAT(log.lines, ElementsAre("a.Awake"));
    // Brings the held-back OnEnable at once, while Start waits for the next frame and comes before
    // that frame's Update.
    a->SetActive(true);
    engine.Frame(1.0f / 60);
    EXPECT_THAT(log.lines,
                ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(FrameOrder, DisabledComponentGetsNoFrameHooks) {
    eng::GameObject* a = Make("a");
    // Happens before the first frame, so Start is still pending. Disabling puts it off without
    // losing it: it runs in the first frame after the component is enabled again.
    a->GetComponent<Recorder>()->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_THAT(log.lines, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    a->GetComponent<Recorder>()->SetEnabled(true);
    engine.Frame(1.0f / 60);
    EXPECT_THAT(log.Of("Start"), ElementsAre("a.Start"));
}

TEST_F(FrameOrder, SetActiveNotifiesOnlyDescendantsWhoseStateChanges) {
    eng::GameObject* root = Make("root");
    eng::GameObject* on = Make("on", root);
    eng::GameObject* off = Make("off", root);
    Make("deep", on);
    // Switches off by its own flag, before root changes. It is therefore inactive both before and
    // after each change to root, and gets no hook from either.
    off->SetActive(false);
    log.lines.clear();

    root->SetActive(false);
    EXPECT_THAT(log.lines, ElementsAre("root.OnDisable", "on.OnDisable", "deep.OnDisable"));
    // activeInHierarchy takes the parents into account, while activeSelf is the object's own flag
    // and is left alone by root's change. That kept flag is what lets on come back when root does.
    EXPECT_FALSE(on->activeInHierarchy());
    EXPECT_TRUE(on->activeSelf());
    log.lines.clear();

    root->SetActive(true);
    EXPECT_THAT(log.lines, ElementsAre("root.OnEnable", "on.OnEnable", "deep.OnEnable"));
    log.lines.clear();
    root->SetActive(true);  // no change, no hooks
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(FrameOrder, ObjectDeactivatedDuringUpdateMissesItsLateUpdate) {
    eng::GameObject* b = Make("b");
    auto* a = eng::CreateObject("a")->AddComponent<Hooked>();
    // Gets every Start out of the way while onUpdate is still unset, so the next frame holds
    // nothing but the hooks under test.
    engine.Frame(1.0f / 60);
    a->onUpdate = [&](Hooked&) { b->SetActive(false); };
    log.lines.clear();
    engine.Frame(1.0f / 60);
    // b is earlier in order: it updated, then lost its LateUpdate.
    EXPECT_THAT(log.lines, ElementsAre("b.Update", "b.OnDisable"));
}

TEST_F(FrameOrder, FixedStepsFallDueAsScaledTimeAddsUp) {
    log.withFixed = true;
    Make("a");
    struct Case {
        float dt;
        float scale;
        size_t fixedSteps;  // in this frame
    };
    // 0.05 s gives two steps and leaves 0.01 s, which the next 0.01 s completes.
    const Case cases[] = {{0.05f, 1, 2}, {0.01f, 1, 1}, {0.019f, 1, 0},   {0.001f, 1, 1},
                          {0.1f, 0, 0},  {0.02f, 2, 2}, {0.02f, 0.5f, 0}, {0.02f, 0.5f, 1}};
    // Time left over carries from one row to the next, so the rows depend on their order. After
    // the first two nothing is left; 0.019 s is too short and 0.001 s completes it. Scale 0 adds
    // nothing, 0.02 s at scale 2 adds 0.04 s for two steps, and 0.02 s at scale 0.5 adds 0.01 s,
    // so a step comes every second frame.
    for (const Case& c : cases) {
        eng::Time::SetTimeScale(c.scale);
        log.lines.clear();
        engine.Frame(c.dt);
        EXPECT_EQ(log.Of("FixedUpdate").size(), c.fixedSteps) << c.dt << " x" << c.scale;
    }
}

TEST_F(FrameOrder, DeltaTimeInAFixedStepIsTheFixedStep) {
    // A value no step could give, so the check below fails if FixedUpdate was not called.
    float seen = -1;
    struct Fixed : eng::Component {
        float* seen;
        explicit Fixed(float* s) : seen(s) {}
        void FixedUpdate() override { *seen = eng::Time::deltaTime(); }
    };
    eng::CreateObject("f")->AddComponent<Fixed>(&seen);
    engine.Frame(0.05f);
    // Within a fixed step deltaTime reads 0.02, and once the frame is over it reads the frame's
    // own 0.05 again.
    EXPECT_FLOAT_EQ(seen, 0.02f);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.05f);
}

TEST_F(FrameOrder, QuitCallsTheQuitHookOfEveryComponentOnce) {
    Make("a");
    // Inactive objects are told about quitting too, unlike the frame hooks, which pass them by.
    Make("hidden")->SetActive(false);
    engine.Quit();
    // The second call must add no lines to the log.
    engine.Quit();
    EXPECT_THAT(log.Of("OnApplicationQuit"),
                ElementsAre("a.OnApplicationQuit", "hidden.OnApplicationQuit"));
    EXPECT_TRUE(engine.quitRequested());
}

TEST(EngineLife, DestroyingTheEngineDestroysEveryObjectAndKeptOnes) {
    // Declared outside the inner block so that it outlives the engine and can be read after the
    // teardown.
    HookLog log;
    {
        eng::Engine engine;
        eng::CreateObject("a")->AddComponent<Recorder>(log);
        eng::GameObject* kept = eng::CreateObject("kept");
        kept->AddComponent<Recorder>(log);
        // Moves the object among the kept ones, which are torn down first: its lines come ahead of
        // a's although a was made earlier.
        eng::DontDestroyOnLoad(kept);
        log.lines.clear();
    }
    EXPECT_THAT(log.lines,
                ElementsAre("kept.OnDisable", "kept.OnDestroy", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(eng::Engine::Current(), nullptr);
    // Has to exist before the refused call, so that the error line is caught.
    eng::LogCapture capture;
    EXPECT_EQ(eng::CreateObject("none"), nullptr);  // no engine: refused, not a crash
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "no engine"));
}

TEST(EngineLife, RunUntilStopsWhenThePredicateHolds) {
    eng::Engine engine;
    EXPECT_TRUE(engine.RunUntil([] { return eng::Time::frameCount() == 5; }));
    EXPECT_EQ(eng::Time::frameCount(), 5);
    // The last argument limits the run to 3 frames. The predicate never holds, so the result is
    // false and the frame count goes from 5 to 8.
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 1.0f / 60, 3));
    EXPECT_EQ(eng::Time::frameCount(), 8);
}

}  // namespace
