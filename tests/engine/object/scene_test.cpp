// Scene switching, kept objects, background loads, find-by-type and components in children.
#include "engine/object/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"
#include "engine/time/routine.h"
#include "engine/time/time.h"
#include "recorder.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Has no hooks or data; the search tests look it up by type.
struct Marker : eng::Component {};
// Not added to any object, so looking for it shows what a search gives when nothing matches.
struct Other : eng::Component {};

struct Ticker : eng::Component {
    int ticks = 0;
    eng::RoutineHandle handle;
    // The await is what hands control back to the engine, even with a wait of zero seconds.
    // Without a suspension there the endless loop would not return.
    eng::Routine Tick() {
        for (;;) {
            co_await eng::WaitSeconds{0.0f};
            ++ticks;
        }
    }
    // Started from the hook and not by the test, so the handle is empty until the first frame has
    // run.
    void Start() override { handle = StartRoutine(Tick()); }
};

class Scenes : public ::testing::Test {
protected:
    HookLog log;  // outlives the engine, whose teardown still writes to it
    eng::Engine engine;
    int builds = 0;
    // Registering a scene only stores its builder; the builder runs when a switch to that scene
    // takes place. The lambda copies name, a pointer to a string literal, so it stays valid after
    // the loop ends.
    void SetUp() override {
        for (const char* name : {"A", "B"})
            eng::SceneManager::RegisterScene(name, [this, name](eng::Scene& scene) {
                // Lets tests tell a scene that was built from one that was merely requested.
                ++builds;
                // The new scene is already the active one while its builder runs, which is why
                // objects created here land in it without being told where to go.
                EXPECT_EQ(&scene, eng::SceneManager::ActiveScene());
                eng::CreateObject(std::string("in") + name)->AddComponent<Recorder>(log);
            });
    }
};

TEST_F(Scenes, UnknownSceneIsRefusedWithALogLine) {
    eng::LogCapture capture;
    EXPECT_FALSE(eng::SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(eng::SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Nowhere"));
    EXPECT_FALSE(eng::SceneManager::HasScene("Nowhere"));
    // A pending switch would be carried out by this frame, so the name staying empty shows that
    // neither refused request left one behind.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "");
}

TEST_F(Scenes, SwitchHappensAfterLateUpdateOfTheRequestingFrame) {
    eng::GameObject* old = eng::CreateObject("old");
    old->AddComponent<Recorder>(log);
    struct Requester : eng::Component {
        // The true result means that the request was accepted; the active scene is still the old
        // one at this point.
        void Update() override { EXPECT_TRUE(eng::SceneManager::LoadScene("A")); }
    };
    eng::CreateObject("requester")->AddComponent<Requester>();
    log.lines.clear();
    engine.Frame(1.0f / 60);
    // The request comes in Update, yet old still gets its LateUpdate. Then the old scene is torn
    // down completely before the builder of A runs, so no object of one scene sees the other's
    // hooks.
    EXPECT_THAT(log.lines, ElementsAre("old.Start", "old.Update", "old.LateUpdate", "old.OnDisable",
                                       "old.OnDestroy", "inA.Awake", "inA.OnEnable"));
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "A");
    EXPECT_EQ(builds, 1);
}

TEST_F(Scenes, KeptObjectsSurviveWhileTheRestIsDestroyedWithTheirRoutines) {
    eng::GameObject* kept = eng::CreateObject("kept");
    kept->AddComponent<Recorder>(log);
    // Sits on a child of the kept object, to show that the whole subtree and its routines are
    // carried over.
    auto* keptTicker = eng::CreateObject("keptChild", kept)->AddComponent<Ticker>();
    eng::DontDestroyOnLoad(kept);
    eng::GameObject* gone = eng::CreateObject("gone");
    gone->AddComponent<Recorder>(log);
    auto* goneTicker = gone->AddComponent<Ticker>();
    eng::Ref<eng::GameObject> goneRef = gone->Self();
    engine.RunFrames(2);
    ASSERT_TRUE(goneTicker->handle.Running());
    // Copied out because the switch destroys goneTicker and the end of that frame frees its
    // memory, handle field included. The copy can still be asked whether the routine is done.
    eng::RoutineHandle goneRoutine = goneTicker->handle;
    int keptTicksBefore = keptTicker->ticks;
    log.lines.clear();

    // Called between frames, so the coming frame still runs its Update and LateUpdate on the old
    // scene before switching.
    eng::SceneManager::LoadScene("A");
    engine.Frame(1.0f / 60);
    // kept has its frame hooks and nothing else: moving on to another scene does not disable and
    // enable it again.
    EXPECT_THAT(log.lines,
                ElementsAre("kept.Update", "gone.Update", "kept.LateUpdate", "gone.LateUpdate",
                            "gone.OnDisable", "gone.OnDestroy", "inA.Awake", "inA.OnEnable"));
    EXPECT_FALSE(goneRef);
    EXPECT_TRUE(goneRoutine.Done());
    EXPECT_TRUE(kept->Self());
    // Kept objects belong to a scene of their own with this name, apart from the active one.
    EXPECT_EQ(kept->scene()->name(), "DontDestroyOnLoad");

    engine.RunFrames(2);
    EXPECT_GT(keptTicker->ticks, keptTicksBefore);
    EXPECT_TRUE(keptTicker->handle.Running());
    // Kept through a second switch as well.
    eng::SceneManager::LoadScene("B");
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(kept->Self());
    // The recorder of inA is not counted, as it went away with scene A in the second switch.
    EXPECT_EQ(eng::FindObjectsByType<Recorder>().size(), 2u);  // kept + inB
}

TEST_F(Scenes, KeepingAChildKeepsItsRoot) {
    eng::GameObject* root = eng::CreateObject("root");
    eng::GameObject* child = eng::CreateObject("child", root);
    // The request names the child, but the whole tree from its root is kept. The child is not
    // detached, so its parent is still root afterwards.
    eng::DontDestroyOnLoad(child);
    eng::SceneManager::LoadScene("A");
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(root->Self());
    EXPECT_EQ(child->parent(), root);
}

TEST_F(Scenes, TimeSinceLevelLoadStartsAgainAtTheSwitch) {
    // Six frames of 0.5 s give 3.0 s.
    engine.RunFrames(6, 0.5f);
    EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 3.0f);
    eng::SceneManager::LoadScene("A");
    // The switch comes at the end of this frame and sets the level time back to 0, while the total
    // time goes on to 3.5 s. The next 0.25 s therefore shows as 0.25 on one clock and 3.75 on the
    // other.
    engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 0.0f);
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 0.25f);
    EXPECT_FLOAT_EQ(eng::Time::time(), 3.75f);
}

TEST_F(Scenes, LatestRequestOfAFrameWins) {
    eng::SceneManager::LoadScene("A");
    // Replaces the request for A. A single build shows that A was not built on the way to B.
    eng::SceneManager::LoadScene("B");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "B");
    EXPECT_EQ(builds, 1);
}

TEST_F(Scenes, BackgroundLoadRisesToNinetyTenthsThenSwitches) {
    auto op = eng::SceneManager::LoadSceneAsync("A");
    ASSERT_NE(op, nullptr);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    // Progress grows by 0.3 a frame. The third frame would bring it to 0.9, and as activation is
    // allowed the switch follows in that same frame, so the test sees 1.0 next and not 0.9.
    const float expected[] = {0.3f, 0.6f};
    for (float p : expected) {
        engine.Frame(1.0f / 60);
        EXPECT_FLOAT_EQ(op->progress(), p);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "");
    }
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "A");
}

TEST_F(Scenes, HeldActivationWaitsAtNinetyTenthsUntilAllowed) {
    auto op = eng::SceneManager::LoadSceneAsync("B");
    // Set before any frame runs; the load would otherwise switch in the third frame.
    op->allowSceneActivation = false;
    // Far more than the three frames the load needs, so progress has stopped at 0.9 because of the
    // hold and not for lack of time.
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // The builder has not run either: holding the activation puts off the building of the scene,
    // not just its becoming active.
    EXPECT_EQ(builds, 0);
    op->allowSceneActivation = true;
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "B");
    EXPECT_EQ(builds, 1);
}

TEST_F(Scenes, ARoutineAwaitingABackgroundLoadGoesOnAfterTheSwitch) {
    // The loader lives on a kept object, as a boot screen's loader would.
    struct Loader : eng::Component {
        bool resumed = false;
        std::string sceneSeen;
        eng::Routine Load() {
            auto op = eng::SceneManager::LoadSceneAsync("A");
            // op is a local of the routine and lives in its coroutine frame, so the operation is
            // still held when the wait ends.
            co_await *op;
            resumed = true;
            // Read on waking, so the test can tell that A was already active when the routine went
            // on.
            sceneSeen = eng::SceneManager::ActiveSceneName();
        }
        void Start() override { StartRoutine(Load()); }
    };
    eng::GameObject* g = eng::CreateObject("loader");
    // Without this the switch would destroy the loader and cancel Load before it could set
    // resumed.
    eng::DontDestroyOnLoad(g);
    auto* loader = g->AddComponent<Loader>();
    // The limit of 10 frames turns a load that does not finish into a failed check instead of an
    // endless run.
    EXPECT_TRUE(engine.RunUntil([&] { return loader->resumed; }, 1.0f / 60, 10));
    EXPECT_EQ(loader->sceneSeen, "A");
}

TEST_F(Scenes, FindByTypeCoversKeptAndActiveObjectsAndInactiveOnesWhenAsked) {
    eng::GameObject* kept = eng::CreateObject("kept");
    auto* keptMarker = kept->AddComponent<Marker>();
    eng::DontDestroyOnLoad(kept);
    eng::GameObject* hidden = eng::CreateObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Marker>();
    eng::GameObject* plain = eng::CreateObject("plain");
    plain->AddComponent<Marker>();
    // Lies one level down, so the searches have to go below the roots to count it.
    eng::CreateObject("deep", eng::CreateObject("top"))->AddComponent<Marker>();

    EXPECT_EQ(eng::FindFirstObjectByType<Marker>(), keptMarker);  // kept objects come first
    // Of the four markers, hidden's is left out by default, which gives 3; passing true brings it
    // back for 4.
    EXPECT_EQ(eng::FindObjectsByType<Marker>().size(), 3u);
    EXPECT_EQ(eng::FindObjectsByType<Marker>(true).size(), 4u);
    EXPECT_EQ(eng::FindFirstObjectByType<Other>(), nullptr);
    EXPECT_THAT(eng::FindObjectsByType<Other>(true), IsEmpty());
    eng::Destroy(kept);
    // hidden was made before plain but is inactive, so the search passes it by, and plain comes
    // ahead of deep.
    EXPECT_EQ(eng::FindFirstObjectByType<Marker>()->gameObject().name(), "plain");
}

TEST_F(Scenes, ComponentsInChildrenSelfFirstThenDepthFirstInactiveWhenAsked) {
    eng::GameObject* root = eng::CreateObject("root");
    eng::GameObject* a = eng::CreateObject("a", root);
    eng::GameObject* a1 = eng::CreateObject("a1", a);
    eng::GameObject* b = eng::CreateObject("b", root);
    auto* onA1 = a1->AddComponent<Marker>();
    auto* onB = b->AddComponent<Marker>();
    // Hides a1 as well, though a1's own flag is still on.
    a->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), onB);
    // With inactive objects included, the search goes down through a to a1 before it reaches b, so
    // the deeper marker wins over the shallower one.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), onA1);
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(), ElementsAre(onB));
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(true), ElementsAre(onA1, onB));
    // The search upwards begins at the object itself, and here it finds the marker even though a1
    // is inactive through its parent.
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), onA1);
    // Added last, yet it is found first, since the object's own components are looked at before
    // its children.
    auto* onRoot = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), onRoot);
    EXPECT_EQ(b->GetComponentInParent<Other>(), nullptr);
}

// Registered scenes last as long as the engine they were registered under. The inner block ends
// the first engine before the second is made, so the second starts without "Old".
TEST(SceneRegistry, ScenesOfAnEarlierEngineAreGone) {
    {
        eng::Engine first;
        eng::SceneManager::RegisterScene("Old", [](eng::Scene&) {});
    }
    eng::Engine second;
    EXPECT_FALSE(eng::SceneManager::HasScene("Old"));
}

}  // namespace
