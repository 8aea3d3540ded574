// Clips that move their object: the local position follows the clip's moves, straight between
// keys and held after the last; a bad move stops the controller from loading.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"

namespace {

std::shared_ptr<const eng::AnimatorController> Walk(const nlohmann::json& moves, std::string* error) {
    return eng::AnimatorController::FromJson(
        {{"clips", {{"walk", {{"length", 2.0}, {"moves", moves}}}}},
         {"states", {{{"name", "walk"}, {"clip", "walk"}}}}},
        "walk", error);
}

TEST(ClipMoves, TheObjectWalksBetweenKeysAndStaysAtTheLast) {
    eng::Engine engine;
    std::string error;
    // Given out of order: read by time.
    auto c = Walk({{{"time", 1.0}, {"position", {2, 1}}}, {{"time", 0.0}, {"position", {-6, 1}}}}, &error);
    ASSERT_TRUE(c) << error;
    eng::GameObject* actor = eng::CreateObject("actor");
    actor->transform().SetLocalPosition({9, 9, 3});
    auto* a = actor->AddComponent<eng::Animator>();
    a->SetController(c);
    struct Step {
        float dt, x;
    };
    for (Step s : {Step{0.0f, -6.0f}, Step{0.25f, -4.0f}, Step{0.5f, 0.0f}, Step{0.5f, 2.0f}, Step{0.5f, 2.0f}}) {
        a->Step(s.dt);
        const eng::Vec3 p = actor->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, s.x) << "at " << a->stateTime();
        EXPECT_FLOAT_EQ(p.y, 1.0f);
        EXPECT_FLOAT_EQ(p.z, 3.0f);  // depth is the object's own
    }
}

TEST(ClipMoves, ABadMoveIsAnError) {
    eng::Engine engine;
    for (const nlohmann::json& moves :
         {nlohmann::json{{{"time", 0.0}}}, nlohmann::json{{{"time", 0.0}, {"position", {1}}}},
          nlohmann::json{{{"time", 5.0}, {"position", {1, 2}}}}, nlohmann::json("far")}) {
        std::string error;
        EXPECT_FALSE(Walk(moves, &error)) << moves.dump();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
