// Single-instance bases and the first-instance-wins helper.
#include "core/singleton.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"

namespace {

// Records in kept what EnsureSingleInstance answered when the component was enabled. A copy gets
// false and is already marked destroyed when AddComponent returns, while its object stays.
struct Sound : SingletonComponent<Sound> {
    static inline int enables = 0;
    bool kept = false;
    void OnEnable() override {
        ++enables;
        kept = EnsureSingleInstance();
    }
};

// Counts quit hooks. Although the override leaves out the base call, Instance() still gives null
// after engine.Quit(), so the quitting state does not depend on this hook reaching the base.
struct Toasts : Singleton<Toasts> {
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }  // does not call the base: it needs not
};

// Asks for its own instance while it is being made.
struct Reentrant : Singleton<Reentrant> {
    // Static, so the count outlives an instance and a test run. The test sets it to 0 before
    // asking for the instance.
    static inline int made = 0;
    // Starts at a non-null marker address that is compared but not dereferenced. The test expects
    // null here, so a null start could not tell "Awake ran and got nothing" from "Awake did not
    // run".
    static inline Reentrant* seenInAwake = reinterpret_cast<Reentrant*>(1);
    // Starts at null because the test expects a real instance here, the reverse of the field
    // above.
    static inline Reentrant* seenInEnable = nullptr;
    Reentrant() { ++made; }
    void Awake() override { seenInAwake = Instance(); }
    void OnEnable() override { seenInEnable = Instance(); }
};

// Uses the default policy of KeepFirstInstance: the first one is stored in ins and survives scene
// switches, and a later one has its whole object destroyed.
struct Ads : eng::Component {
    static inline eng::Ref<Ads> ins;
    bool won = false;
    void OnEnable() override { won = KeepFirstInstance(ins, this); }
};

// Same helper as in Ads, but the policy removes the copy's component and leaves its object in
// place.
struct Remote : eng::Component {
    static inline eng::Ref<Remote> ins;
    void OnEnable() override { KeepFirstInstance(ins, this, DuplicatePolicy::DestroyComponent); }
};

// Not a component, so its test runs without an engine.
struct Counter : PlainSingleton<Counter> {
    int n = 0;
};

class SingleInstances : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with its own engine, made
    // before SetUp registers a scene.
    eng::Engine engine;
    void SetUp() override {
        // The scene builder adds nothing, so an instance found after the switch was carried over
        // rather than built by the new scene.
        eng::SceneManager::RegisterScene("Next", [](eng::Scene&) {});
    }
    // Runs a frame after the load request, so callers look at the state after the switch.
    void SwitchScene() {
        eng::SceneManager::LoadScene("Next");
        engine.Frame(1.0f / 60);
    }
};

TEST_F(SingleInstances, ComponentInstanceIsCreatedOnceNamedAfterItsTypeAndKept) {
    Sound* first = Sound::Instance();
    ASSERT_NE(first, nullptr);
    // The name carries the namespace because Sound is declared in an unnamed one. Moving the type
    // changes the expected text.
    EXPECT_EQ(first->gameObject().name(), "(anonymous namespace)::Sound");
    EXPECT_EQ(Sound::Instance(), first);
    EXPECT_EQ(eng::FindObjectsByType<Sound>().size(), 1u);
    // OnEnable ran during creation and did not take the new instance for a copy of itself.
    EXPECT_TRUE(first->kept);
    SwitchScene();
    EXPECT_EQ(Sound::Instance(), first);
    EXPECT_EQ(eng::FindObjectsByType<Sound>().size(), 1u);
}

TEST_F(SingleInstances, ComponentCopyRemovesItselfButNotItsObject) {
    eng::GameObject* a = eng::CreateObject("a");
    auto* original = a->AddComponent<Sound>();
    eng::GameObject* b = eng::CreateObject("b");
    // AddComponent runs OnEnable before it returns, so kept and destroyed() can be read below
    // without a frame.
    auto* copy = b->AddComponent<Sound>();
    EXPECT_TRUE(original->kept);
    EXPECT_FALSE(copy->kept);
    EXPECT_TRUE(copy->destroyed());
    EXPECT_FALSE(b->destroyed());
    EXPECT_EQ(Sound::Instance(), original);
    EXPECT_EQ(a->scene()->name(), "DontDestroyOnLoad");  // the lookup ran: kept
}

TEST_F(SingleInstances, ComponentInstanceDestroyedIsFoundOrCreatedAgain) {
    Sound* first = Sound::Instance();
    eng::Destroy(&first->gameObject());
    // This frame lets the destruction complete before the next lookup.
    // SingletonDestroyedWithoutQuitIsCreatedAgain covers asking again with no frame between.
    engine.Frame(1.0f / 60);
    Sound* second = Sound::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->destroyed());
    EXPECT_EQ(eng::FindObjectsByType<Sound>().size(), 1u);
}

TEST_F(SingleInstances, SingletonIsCreatedWithALogLineAndKeptAcrossScenes) {
    // The capture must exist before the first Instance() call, since the creation writes the line
    // looked for below.
    eng::LogCapture capture;
    Toasts* t = Toasts::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject().name(), "(singleton) (anonymous namespace)::Toasts");
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Info, "was needed"));
    EXPECT_EQ(Toasts::Instance(), t);
    SwitchScene();
    EXPECT_EQ(Toasts::Instance(), t);
}

// Unlike SingletonComponent, a second Singleton does not remove itself: it takes over the stored
// place, and Instance() follows the newest.
TEST_F(SingleInstances, SingletonPlacedInASceneStoresItselfAndALaterOneReplacesIt) {
    auto* first = eng::CreateObject("first")->AddComponent<Toasts>();
    EXPECT_EQ(Toasts::Instance(), first);
    auto* second = eng::CreateObject("second")->AddComponent<Toasts>();
    EXPECT_EQ(Toasts::Instance(), second);
}

TEST_F(SingleInstances, SingletonFoundByLookupIsLoggedAndKept) {
    // Stored once, then the stored one is destroyed: the lookup finds the one left.
    auto* survivor = eng::CreateObject("survivor")->AddComponent<Toasts>();
    auto* newer = eng::CreateObject("newer")->AddComponent<Toasts>();
    // newer held the stored place as the last one enabled. Destroying it empties that place
    // without storing survivor again, which forces the lookup.
    eng::Destroy(&newer->gameObject());
    eng::LogCapture capture;
    EXPECT_EQ(Toasts::Instance(), survivor);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Info, "'survivor'"));
    // survivor was created as an ordinary scene object. That it outlives this switch shows that
    // the lookup also made it persistent.
    SwitchScene();
    EXPECT_EQ(Toasts::Instance(), survivor);
    EXPECT_FALSE(survivor->destroyed());
}

TEST_F(SingleInstances, SingletonDuplicatesAreReportedLeftInPlaceAndTheFirstIsKept) {
    auto* a = eng::CreateObject("a")->AddComponent<Toasts>();
    auto* b = eng::CreateObject("b")->AddComponent<Toasts>();
    auto* c = eng::CreateObject("c")->AddComponent<Toasts>();
    eng::Destroy(&c->gameObject());  // clears the stored instance; a and b remain
    eng::LogCapture capture;
    // Of the two left, the lookup picks a, the one created first, and logs an error instead of
    // destroying b.
    EXPECT_EQ(Toasts::Instance(), a);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "never be more than one"));
    EXPECT_FALSE(b->destroyed());
    // Taken before the switch, because the raw pointer b may not be used once the scene's objects
    // are gone. The Ref can still be tested and then reads as false.
    eng::Ref<Toasts> bRef = b->Self<Toasts>();
    SwitchScene();
    EXPECT_EQ(Toasts::Instance(), a);
    EXPECT_FALSE(bRef);  // b was a scene object
}

TEST_F(SingleInstances, SingletonDestroyedWithoutQuitIsCreatedAgain) {
    Toasts* first = Toasts::Instance();
    eng::Destroy(&first->gameObject());
    // No frame has run since Destroy, so an instance merely marked as destroyed must already count
    // as missing.
    Toasts* second = Toasts::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->destroyed());
}

TEST_F(SingleInstances, AfterTheQuitHookSingletonGivesNothingWithAWarning) {
    Toasts* t = Toasts::Instance();
    engine.Quit();
    EXPECT_EQ(t->quits, 1);
    eng::LogCapture capture;
    // t still exists here, yet the answer is null: quitting outweighs the stored instance. After t
    // is destroyed the answer stays null, so no replacement is made either.
    EXPECT_EQ(Toasts::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "will not be created again"));
    eng::Destroy(&t->gameObject());
    EXPECT_EQ(Toasts::Instance(), nullptr);
}

// A plain TEST, because it needs two engines with separate lifetimes; the inner block ends the
// first before the second is made. The quitting state outlives its engine, so without this reset a
// later test in the same process would get null from Toasts.
TEST(SingleInstanceRuns, ANewEngineEndsTheQuittingOfTheOldOne) {
    {
        eng::Engine engine;
        Toasts::Instance();
        engine.Quit();
        EXPECT_EQ(Toasts::Instance(), nullptr);
    }
    eng::Engine engine;
    EXPECT_NE(Toasts::Instance(), nullptr);
}

// The order is constructor, Awake, storing, OnEnable. A request from Awake comes before storing
// and must give null; creating another instance there would wake that one too, and so on without
// end.
TEST_F(SingleInstances, CreatingTheSingletonReentersWithoutASecondInstance) {
    Reentrant::made = 0;
    Reentrant* r = Reentrant::Instance();
    EXPECT_EQ(Reentrant::made, 1);
    EXPECT_EQ(Reentrant::seenInAwake, nullptr);  // not stored yet while it wakes
    EXPECT_EQ(Reentrant::seenInEnable, r);       // stored when first enabled
    EXPECT_EQ(eng::FindObjectsByType<Reentrant>().size(), 1u);
}

TEST_F(SingleInstances, FirstInstanceWinsPersistsAndLaterCopiesDestroyTheirObjects) {
    auto* first = eng::CreateObject("first")->AddComponent<Ads>();
    eng::GameObject* laterObject = eng::CreateObject("later");
    auto* later = laterObject->AddComponent<Ads>();
    EXPECT_TRUE(first->won);
    EXPECT_FALSE(later->won);
    EXPECT_TRUE(laterObject->destroyed());
    SwitchScene();
    // first began as a scene object, so finding it here shows that winning also made it
    // persistent.
    EXPECT_EQ(Ads::ins.Get(), first);

    // The scene made anew brings another copy; it goes, the first stays.
    eng::GameObject* again = eng::CreateObject("again");
    again->AddComponent<Ads>();
    EXPECT_TRUE(again->destroyed());
    EXPECT_EQ(Ads::ins.Get(), first);

    // Once the first is gone, the next one takes its place.
    eng::Destroy(&first->gameObject());
    // No frame separates this from the Destroy above, so a stored reference to a destroyed
    // component must already count as empty.
    auto* next = eng::CreateObject("next")->AddComponent<Ads>();
    EXPECT_TRUE(next->won);
    EXPECT_EQ(Ads::ins.Get(), next);
}

TEST_F(SingleInstances, FirstInstanceWinsCanRemoveOnlyTheCopyComponent) {
    eng::CreateObject("first")->AddComponent<Remote>();
    eng::GameObject* other = eng::CreateObject("other");
    auto* copy = other->AddComponent<Remote>();
    EXPECT_TRUE(copy->destroyed());
    EXPECT_FALSE(other->destroyed());
}

TEST(PlainSingletons, OneInstancePerProcess) {
    // Setting n first makes the result independent of earlier use in the process. The three calls
    // reach 42 only if they share one object; a fresh object per call would give 0.
    Counter::Instance().n = 41;
    Counter::Instance().n++;
    EXPECT_EQ(Counter::Instance().n, 42);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
}

}  // namespace
