// The object pool: hand-out order, release rules, objects destroyed from outside.
#include "core/object_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object/game_object.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The engine is the first member, so it exists before the objects below are created and is
// destroyed after the pool.
class Pool : public ::testing::Test {
protected:
    eng::Engine engine;
    ObjectPool pool;
    eng::GameObject* a = eng::CreateObject("a");
    eng::GameObject* b = eng::CreateObject("b");
    eng::GameObject* c = eng::CreateObject("c");

    // Turns the pool's handles into plain pointers, so that a test can compare both identity and
    // order.
    static std::vector<eng::GameObject*> Objects(const auto& list) {
        std::vector<eng::GameObject*> out;
        for (const auto& r : list) out.push_back(r.Get());
        return out;
    }
};

TEST_F(Pool, EmptyPoolGivesNothingAndChangesNothing) {
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_THAT(pool.freeObjects(), IsEmpty());
    EXPECT_THAT(pool.activeObjects(), IsEmpty());
}

TEST_F(Pool, ReleasedObjectsComeBackOldestFirstAndActive) {
    pool.Track(a);
    pool.Track(b);
    // The two objects become inactive in different ways, a before its release and b through the
    // release call. Get has to switch both on again.
    a->SetActive(false);
    pool.Release(a);
    pool.ReleaseSetActive(b, false);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_THAT(Objects(pool.freeObjects()), ElementsAre(a, b));
    EXPECT_THAT(pool.activeObjects(), IsEmpty());

    EXPECT_EQ(pool.Get(), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool.Get(), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_THAT(Objects(pool.activeObjects()), ElementsAre(a, b));
}

TEST_F(Pool, ReleaseLeavesTheActiveStateAlone) {
    pool.Track(a);
    pool.Release(a);
    EXPECT_TRUE(a->activeSelf());
    pool.Track(b);
    // With true the object stays active although it is now in the free list, so being free does
    // not imply being inactive.
    pool.ReleaseSetActive(b, true);
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(Pool, ReleasingAFreeObjectAgainDoesNothingSoItIsHandedOutOnce) {
    pool.Track(a);
    pool.Release(a);
    // A second entry for the same object would let two later calls to Get hand it to two users at
    // once.
    pool.Release(a);
    pool.ReleaseSetActive(a, false);
    EXPECT_THAT(Objects(pool.freeObjects()), ElementsAre(a));
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), nullptr);
}

TEST_F(Pool, ReleasingAnObjectNeverHandedOutAddsItToTheFreeList) {
    pool.Release(c);
    EXPECT_THAT(Objects(pool.freeObjects()), ElementsAre(c));
    EXPECT_EQ(pool.Get(), c);
}

TEST_F(Pool, TrackingTwiceOrTrackingAFreeObjectKeepsItInOneList) {
    pool.Track(a);
    pool.Track(a);
    EXPECT_THAT(Objects(pool.activeObjects()), ElementsAre(a));
    pool.Release(b);
    // Tracking takes b out of the free list and appends it to the active one, behind a. Left in
    // both lists, it could be handed out while in use.
    pool.Track(b);
    EXPECT_THAT(pool.freeObjects(), IsEmpty());
    EXPECT_THAT(Objects(pool.activeObjects()), ElementsAre(a, b));
}

TEST_F(Pool, FreeObjectDestroyedFromOutsideIsSkippedAndForgotten) {
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
    eng::Destroy(a);
    eng::Destroy(c);
    // The destroyed a stands at the front and is passed over to reach b. The next call finds c
    // destroyed too, drops it and returns null with an empty free list.
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_THAT(pool.freeObjects(), IsEmpty());
    EXPECT_THAT(Objects(pool.activeObjects()), ElementsAre(b));
}

TEST_F(Pool, ReleaseAllDeactivatesAndFreesInOrderSkippingDestroyedOnes) {
    pool.Track(a);
    pool.Track(b);
    pool.Track(c);
    eng::Destroy(b);
    pool.ReleaseAll();
    EXPECT_THAT(pool.activeObjects(), IsEmpty());
    // The destroyed b leaves no gap: a and c keep the order in which they were tracked.
    EXPECT_THAT(Objects(pool.freeObjects()), ElementsAre(a, c));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(c->activeSelf());
}

TEST_F(Pool, DestroyAllDestroysBothListsActiveFirstAndEmptiesThem) {
    std::vector<std::string> order;
    struct Witness : eng::Component {
        std::vector<std::string>* order;
        explicit Witness(std::vector<std::string>* o) : order(o) {}
        // Notes the object's name at its destruction, which makes the order of the calls visible
        // to the test.
        void OnDestroy() override { order->push_back(gameObject().name()); }
    };
    for (auto* g : {a, b, c}) g->AddComponent<Witness>(&order);
    pool.Release(a);
    pool.Track(b);
    pool.Track(c);
    eng::Destroy(c);  // from outside: skipped
    // Removes what destroying c may have noted, so the log below holds only the work of
    // DestroyAll: b from the active list, then a from the free list.
    order.clear();
    pool.DestroyAll();
    EXPECT_THAT(order, ElementsAre("b", "a"));
    EXPECT_TRUE(a->destroyed());
    EXPECT_TRUE(b->destroyed());
    EXPECT_THAT(pool.freeObjects(), IsEmpty());
    EXPECT_THAT(pool.activeObjects(), IsEmpty());
    EXPECT_EQ(pool.Get(), nullptr);
}

// A destroyed object is treated like null on the way in. If it were accepted, the lists would hold
// an entry that cannot be handed out.
TEST_F(Pool, NullAndDestroyedObjectsAreIgnored) {
    eng::Destroy(a);
    pool.Track(nullptr);
    pool.Track(a);
    pool.Release(nullptr);
    pool.Release(a);
    pool.ReleaseSetActive(nullptr, true);
    EXPECT_THAT(pool.freeObjects(), IsEmpty());
    EXPECT_THAT(pool.activeObjects(), IsEmpty());
}

}  // namespace
