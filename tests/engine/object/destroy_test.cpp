// Destroy: handles absent at once, hooks, routines cancelled, memory kept until the frame ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/time/routine.h"
#include "recorder.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Counts its own destruction (the memory, not the hook).
struct Counted : eng::Component {
    // Points into the test body, so the count can still be read after this component's memory is
    // gone.
    int* freed;
    explicit Counted(int* f) : freed(f) {}
    ~Counted() override { ++*freed; }
};

// Steps a counter once per frame from a routine, until it is cancelled.
struct Ticker : eng::Component {
    int ticks = 0;
    eng::RoutineHandle handle;
    // The loop has no exit of its own, so the routine ends by being cancelled. It waits before the
    // first increment, which makes ticks equal to the frames run since Begin: two frames give 2.
    eng::Routine Tick() {
        for (;;) {
            co_await eng::NextFrame{};
            ++ticks;
        }
    }
    // The handle is kept so that a test can ask about the routine after its owner or object has
    // ended it.
    void Begin() { handle = StartRoutine(Tick()); }
};

class Destroying : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so engine goes first while log is
    // still alive. With the two fields swapped, the OnDisable and OnDestroy lines of the remaining
    // recorders would be written into a destroyed vector.
    HookLog log;  // outlives the engine, whose teardown still writes to it
    eng::Engine engine;
};

TEST_F(Destroying, HandlesReadAbsentAtOnceForTheObjectItsChildrenAndComponents) {
    eng::GameObject* parent = eng::CreateObject("parent");
    eng::GameObject* child = eng::CreateObject("child", parent);
    auto* comp = child->AddComponent<Recorder>(log);
    // The references are taken while everything is alive, because Self() on a destroyed object or
    // component already reads as absent.
    eng::Ref<eng::GameObject> parentRef = parent->Self(), childRef = child->Self();
    eng::Ref<Recorder> compRef = comp->Self<Recorder>();
    // A reference converted to the base type has to go absent together with the one it came from.
    eng::Ref<eng::Component> asBase = compRef;

    eng::Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(compRef.Get(), nullptr);
    EXPECT_TRUE(parent->destroyed());  // the memory is still there within the frame
    // Passing true includes inactive objects, so the null result means the recorder is gone from
    // the search, not merely hidden.
    EXPECT_EQ(eng::FindFirstObjectByType<Recorder>(true), nullptr);
    EXPECT_THAT(log.lines,
                ElementsAre("child.Awake", "child.OnEnable", "child.OnDisable", "child.OnDestroy"));
}

TEST_F(Destroying, AChildLeavesItsParentAtOnce) {
    eng::GameObject* parent = eng::CreateObject("parent");
    eng::GameObject* a = eng::CreateObject("a", parent);
    eng::GameObject* b = eng::CreateObject("b", parent);
    eng::Destroy(a);
    EXPECT_THAT(parent->children(), ElementsAre(b));
    EXPECT_EQ(parent->FindChild("a"), nullptr);
    // No frame runs in this test, so the root list has to be empty as soon as Destroy returns,
    // with b going down along with its parent.
    eng::Destroy(parent);
    EXPECT_TRUE(eng::SceneManager::ActiveScene()->RootObjects().empty());
}

TEST_F(Destroying, MemoryIsFreedAtTheEndOfTheFrame) {
    int freed = 0;
    eng::GameObject* a = eng::CreateObject("a");
    a->AddComponent<Counted>(&freed);
    // Destroyed from an Update: still in memory for the rest of that frame.
    struct Killer : eng::Component {
        // A raw pointer is enough because the test runs a single frame; after it the target's
        // memory is released and another Update would use a dead pointer.
        eng::GameObject* target;
        int* freed;
        // Starts at -1 so that the later check for 0 also proves that Update ran.
        int seenDuringFrame = -1;
        Killer(eng::GameObject* t, int* f) : target(t), freed(f) {}
        void Update() override {
            eng::Destroy(target);
            seenDuringFrame = *freed;
        }
    };
    auto* killer = eng::CreateObject("killer")->AddComponent<Killer>(a, &freed);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(killer->seenDuringFrame, 0);
    EXPECT_EQ(freed, 1);
}

TEST_F(Destroying, AnObjectDestroyedEarlierInTheFrameGetsNoFurtherHooks) {
    // Created before second, so its Update comes earlier in the frame and can destroy second
    // before second's own turn.
    eng::GameObject* first = eng::CreateObject("first");
    eng::GameObject* second = eng::CreateObject("second");
    second->AddComponent<Recorder>(log);
    struct Killer : eng::Component {
        eng::GameObject* target;
        explicit Killer(eng::GameObject* t) : target(t) {}
        void Update() override { eng::Destroy(target); }
    };
    first->AddComponent<Killer>(second);
    log.lines.clear();
    engine.Frame(1.0f / 60);
    // Start runs for all components before the first Update, so second still gets it. Then first's
    // Update destroys second, whose Update and LateUpdate are dropped.
    EXPECT_THAT(log.lines, ElementsAre("second.Start", "second.OnDisable", "second.OnDestroy"));
}

TEST_F(Destroying, DestroyingAComponentLeavesItsObjectAndSiblings) {
    eng::GameObject* g = eng::CreateObject("g");
    auto* a = g->AddComponent<Recorder>(log);
    auto* b = g->AddComponent<Recorder>(log);
    eng::Destroy(a);
    // Before the Destroy this lookup would have met a first, since a was added earlier.
    EXPECT_EQ(g->GetComponent<Recorder>(), b);
    EXPECT_EQ(g->GetComponents<Recorder>().size(), 1u);
    EXPECT_FALSE(g->destroyed());
    EXPECT_TRUE(g->Self());
}

TEST_F(Destroying, SecondDestroyAndDestroyFromOnDestroyRunNoHooksTwice) {
    eng::GameObject* g = eng::CreateObject("g");
    g->AddComponent<Recorder>(log);
    struct SelfKiller : eng::Component {
        // Destroys the object again from inside its own destruction, so the call re-enters while
        // the hooks are being run.
        void OnDestroy() override { eng::Destroy(&gameObject()); }
    };
    g->AddComponent<SelfKiller>();
    eng::Destroy(g);
    // The raw pointer may still be passed here because no frame has run and the memory is still
    // held.
    eng::Destroy(g);
    EXPECT_THAT(log.Of("OnDestroy"), ElementsAre("g.OnDestroy"));
}

TEST_F(Destroying, RoutinesEndWithTheirOwnerAndWithItsDeactivation) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*end)(Ticker&);
    };
    const Case cases[] = {
        {"destroy component", [](Ticker& t) { eng::Destroy(&t); }},
        {"destroy object", [](Ticker& t) { eng::Destroy(&t.gameObject()); }},
        {"deactivate object", [](Ticker& t) { t.gameObject().SetActive(false); }},
        {"deactivate parent", [](Ticker& t) { t.gameObject().parent()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* parent = eng::CreateObject("parent");
        auto* ticker = eng::CreateObject("ticker", parent)->AddComponent<Ticker>();
        ticker->Begin();
        engine.RunFrames(2);
        // An ASSERT, because the checks after c.end mean nothing unless the routine was really
        // running.
        ASSERT_EQ(ticker->ticks, 2);
        ASSERT_TRUE(ticker->handle.Running());
        c.end(*ticker);
        EXPECT_TRUE(ticker->handle.Done());
        // In the two destroy cases another frame would free the ticker and its ticks could not be
        // read. The two deactivation cases keep it alive, so there the count can be shown to stand
        // still.
        if (!ticker->destroyed()) {
            engine.RunFrames(2);
            EXPECT_EQ(ticker->ticks, 2);
        }
        // Clears this case's tree, and the frame after it releases the memory before the next case
        // begins.
        eng::Destroy(parent);
        engine.Frame(1.0f / 60);
    }
}

TEST_F(Destroying, DisablingAComponentKeepsItsRoutines) {
    auto* ticker = eng::CreateObject("ticker")->AddComponent<Ticker>();
    ticker->Begin();
    // Unlike deactivating the object, this leaves the routine running, so ticks still reaches 2.
    ticker->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(ticker->ticks, 2);
}

TEST_F(Destroying, AddingToADestroyedObjectGivesADeadComponentWithoutHooks) {
    eng::GameObject* g = eng::CreateObject("g");
    eng::Destroy(g);
    // Gives back a real pointer rather than null, but the component is already marked destroyed
    // and gets no Awake.
    auto* late = g->AddComponent<Recorder>(log);
    EXPECT_TRUE(late->destroyed());
    EXPECT_FALSE(late->Self());
    EXPECT_THAT(log.lines, IsEmpty());
    eng::GameObject* orphan = eng::CreateObject("orphan", g);
    EXPECT_TRUE(orphan->destroyed());
    // No check follows: the frame just has to get through releasing g together with the component
    // and child that were added after its destruction.
    engine.Frame(1.0f / 60);
}

}  // namespace
