// Local and world transforms, reparenting, and zero scale axes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"

namespace {

// Compares each axis on its own with an absolute tolerance of 1e-4, since turns by 90 degrees
// leave small rounding errors. The text names the case that failed.
void ExpectNear(eng::Vec3 actual, eng::Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

bool Finite(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Members are built in the order they are declared, so the engine must come first: the objects are
// created while it runs, and child needs parent to exist already.
class Transforms : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::GameObject* parent = eng::CreateObject("parent");
    eng::GameObject* child = eng::CreateObject("child", parent);
};

TEST_F(Transforms, ChildWorldPositionFollowsParentTranslationRotationAndScale) {
    struct Case {
        const char* name;
        eng::Vec3 parentPos, parentEuler, parentScale, childLocal, childWorld;
    };
    // A local point is scaled, then turned, then moved. In "scale then turn", (1, 0, 0) scales to
    // (2, 0, 0), turns 90 degrees to (0, 2, 0) and moves by (1, 1, 0) to (1, 3, 0). Turning first
    // would leave the x scale of 2 without effect.
    const Case cases[] = {
        {"translate", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"scale", {1, 0, 0}, {0, 0, 0}, {2, 3, 1}, {1, 1, 5}, {3, 3, 5}},
        {"turn 90 about z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"scale then turn", {1, 1, 0}, {0, 0, 90}, {2, 1, 1}, {1, 0, 0}, {1, 3, 0}},
        {"turn 90 about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // Each case sets all of the parent's position, angles and scale, so nothing carries over
        // from the case before.
        parent->transform().SetLocalPosition(c.parentPos);
        parent->transform().SetLocalEulerAngles(c.parentEuler);
        parent->transform().SetLocalScale(c.parentScale);
        child->transform().SetLocalPosition(c.childLocal);
        ExpectNear(child->transform().position(), c.childWorld, c.name);
        // And back: the world point maps to the same local one.
        ExpectNear(parent->transform().InverseTransformPoint(c.childWorld), c.childLocal, c.name);
        child->transform().SetPosition(c.childWorld);
        ExpectNear(child->transform().localPosition(), c.childLocal, c.name);
    }
}

TEST_F(Transforms, WorldRotationAndScaleCombineAlongTheChain) {
    eng::GameObject* grandchild = eng::CreateObject("gc", child);
    parent->transform().SetLocalEulerAngles({0, 0, 30});
    child->transform().SetLocalEulerAngles({0, 0, 15});
    parent->transform().SetLocalScale({2, 2, 1});
    grandchild->transform().SetLocalScale({0.5f, 3, 1});
    // Angles about the same axis add up, 30 + 15 + 0 = 45, and scales multiply axis by axis: 2 × 1
    // × 0.5 = 1 and 2 × 1 × 3 = 6.
    ExpectNear(grandchild->transform().eulerAngles(), {0, 0, 45}, "euler");
    ExpectNear(grandchild->transform().lossyScale(), {1, 6, 1}, "scale");
    // A world angle of zero under ancestors turned by 45 needs a local angle of -45, and it is
    // reported as -45, not 315.
    grandchild->transform().SetEulerAngles({0, 0, 0});
    ExpectNear(grandchild->transform().localEulerAngles(), {0, 0, -45}, "set world euler");
}

TEST_F(Transforms, ZeroScaleAxisCollapsesThatAxisAndInvertsWithoutInfinity) {
    parent->transform().SetLocalPosition({5, 5, 0});
    parent->transform().SetLocalScale({0, 1, 1});
    child->transform().SetLocalPosition({3, 2, 0});
    // The child's x of 3 is multiplied by 0, which leaves the parent's own x of 5, while y stays 2
    // + 5 = 7.
    ExpectNear(child->transform().position(), {5, 7, 0}, "collapsed x");

    eng::Vec3 local = parent->transform().InverseTransformPoint({9, 9, 0});
    EXPECT_TRUE(Finite(local));
    // Dividing by the zero scale would give infinity, so that axis divides by 1: (9 - 5) / 1 = 4
    // for x, the same as for y.
    ExpectNear(local, {4, 4, 0}, "zero axis counted as 1");

    // No local x can bring the child to world x 8 under a scale of 0, so the test asks only for a
    // finite local position, not for the world point to be reached.
    child->transform().SetPosition({8, 1, 0});
    EXPECT_TRUE(Finite(child->transform().localPosition()));

    // Reparenting under the flat parent with world kept stays finite too.
    eng::GameObject* other = eng::CreateObject("other");
    other->transform().SetLocalScale({2, 2, 2});
    other->SetParent(parent, true);
    EXPECT_TRUE(Finite(other->transform().localPosition()));
    EXPECT_TRUE(Finite(other->transform().localScale()));
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalAsAsked) {
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    eng::GameObject* a = eng::CreateObject("a");
    a->transform().SetLocalPosition({10, 4, 0});
    a->transform().SetLocalScale({4, 4, 4});
    // Keeping the world place means solving for new local values: (10, 4, 0) less the parent's
    // position is (0, 4, 0), turned back by 90 degrees it is (4, 0, 0), and divided by the scale
    // of 2 it is (2, 0, 0).
    a->SetParent(parent, true);
    ExpectNear(a->transform().position(), {10, 4, 0}, "world position kept");
    ExpectNear(a->transform().lossyScale(), {4, 4, 4}, "world scale kept");
    ExpectNear(a->transform().eulerAngles(), {0, 0, 0}, "world rotation kept");
    ExpectNear(a->transform().localPosition(), {2, 0, 0}, "local under parent");

    eng::GameObject* b = eng::CreateObject("b");
    b->transform().SetLocalPosition({1, 0, 0});
    // With false the local values stay and the world ones change: (1, 0, 0) doubles, turns to (0,
    // 2, 0) and lands at (10, 2, 0).
    b->SetParent(parent, false);
    ExpectNear(b->transform().localPosition(), {1, 0, 0}, "local kept");
    ExpectNear(b->transform().position(), {10, 2, 0}, "moved with parent");

    b->SetParent(nullptr, true);
    EXPECT_EQ(b->parent(), nullptr);
    ExpectNear(b->transform().position(), {10, 2, 0}, "back at the root, same place");
    // An object that returns to the root goes to the end of the scene's root list.
    EXPECT_EQ(eng::SceneManager::ActiveScene()->RootObjects().back(), b);
}

TEST_F(Transforms, ParentingUnderItselfOrADescendantIsRefused) {
    eng::LogCapture capture;
    // Child already hangs under parent, so this would close a loop. A refused call logs an error
    // and leaves both parent links as they were.
    parent->SetParent(child);
    parent->SetParent(parent);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "cannot be placed under itself"));
}

}  // namespace
