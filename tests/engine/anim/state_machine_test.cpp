/*
 * Runs an animator through a small state machine built from JSON and watches it from outside: the
 * state's name and time, the left edge of the frame shown, and the events its clips fire. The
 * fixture writes a sprite sheet into a scratch folder and makes that the content root, then each
 * test builds a controller and advances it by hand with Step, so times are exact and no real clock
 * is involved. The last test breaks the same JSON one place at a time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/render/picture_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "support/scratch_folder.h"

namespace {

using nlohmann::json;

// A sheet of four frames a, b, c, d side by side, and a controller over it: idle (a, b; 10 fps,
// looping, speed from "IdleSpeed"), sing (c, d; ends back in idle), hold (c; left by a bool).
class StateMachineTest : public ::testing::Test {
protected:
    // The order counts: the content root and the sheet must be there before a controller that
    // names "Art/s" is built, and so must the "Note" operation, because an event with an unknown
    // operation stops a controller from loading.
    void SetUp() override {
        eng::SetContentRoot(dir.path());
        std::filesystem::create_directories(dir / "Art");
        std::ofstream(dir / "Art/s.sheet.json") << R"({"picture": "Art/s.png", "width": 40,
            "height": 10, "frames": {"a": [0,0,10,10], "b": [10,0,10,10], "c": [20,0,10,10],
            "d": [30,0,10,10]}})";
        // The operation writes to this fixture's list, so each test registers its own. A text
        // argument is recorded as it is, a number as a whole number: "beat" stays "beat" and 2
        // becomes "2".
        eng::RegisterAnimationOperation("Note", [this](eng::GameObject&, const eng::AnimationEventArg& a) {
            events.push_back(a.text.empty() ? std::to_string(static_cast<int>(a.number)) : a.text);
        });
        controllerJson = json::parse(R"({"sheet": "Art/s",
          "clips": {"idle": {"frames": ["a", "b"], "fps": 10, "loop": true,
                             "events": [{"time": 0, "op": "Note", "arg": "beat"}]},
                    "sing": {"frames": ["c", "d"], "fps": 10,
                             "events": [{"time": 0.1, "op": "Note", "arg": 2}]},
                    "hold": {"frames": ["c"], "fps": 10, "loop": true}},
          "parameters": [{"name": "Sing", "type": "trigger"}, {"name": "Held", "type": "bool"},
                         {"name": "IdleSpeed", "type": "float", "default": 1}],
          "states": [{"name": "idle", "clip": "idle", "speedParameter": "IdleSpeed"},
                     {"name": "sing", "clip": "sing"}, {"name": "hold", "clip": "hold"}],
          "default": "idle",
          "transitions": [{"from": "any", "to": "sing", "trigger": "Sing"},
                          {"from": "idle", "to": "hold", "if": "Held"},
                          {"from": "hold", "to": "idle", "ifNot": "Held"},
                          {"from": "sing", "to": "idle", "atEnd": true}]})");
    }
    // Drops cached pictures and points back to the built content, so that later tests don't read
    // from a scratch folder that is gone.
    void TearDown() override {
        eng::ClearPictureCache();
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    }
    std::shared_ptr<const eng::AnimatorController> Make(const json& j, std::string* error = nullptr) {
        return eng::AnimatorController::FromJson(j, "test", error);
    }
    // The renderer is added before the controller is set, so the first frame has somewhere to show
    // at once. The renderer member follows the singer made last, and U0 reads that one.
    eng::Animator* Singer(std::shared_ptr<const eng::AnimatorController> c) {
        eng::GameObject* g = eng::CreateObject("singer");
        renderer = g->AddComponent<eng::SpriteRenderer>();
        auto* a = g->AddComponent<eng::Animator>();
        a->SetController(std::move(c));
        return a;
    }
    // Tells which frame is showing: each is 10 of 40 pixels wide, so a, b, c and d start at 0,
    // 0.25, 0.5 and 0.75. Without a sprite it gives -1, which matches none of them.
    float U0() const { return renderer->sprite ? renderer->sprite->u0 : -1; }

    // Declared before the engine, so it is destroyed after it and the folder outlives the engine's
    // objects.
    test_support::ScratchFolder dir;
    eng::Engine engine;
    json controllerJson;
    std::vector<std::string> events;
    eng::SpriteRenderer* renderer = nullptr;
};

TEST_F(StateMachineTest, PlaysFramesAtTheStateSpeedAndLoops) {
    eng::Animator* a = Singer(Make(controllerJson));
    ASSERT_TRUE(a->controller());
    EXPECT_EQ(a->currentStateName(), "idle");
    EXPECT_FLOAT_EQ(U0(), 0.0f) << "the first frame shows at once";
    // At 10 fps a frame lasts 0.1 s, so 0.15 s is inside the second frame, b.
    a->Step(0.15f);
    EXPECT_FLOAT_EQ(U0(), 0.25f);
    a->SetFloat("IdleSpeed", 2.0f);
    a->Step(0.05f);  // 0.1 s of clip: wraps to 0.05 in a 0.2 s loop
    EXPECT_NEAR(a->stateTime(), 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(U0(), 0.0f);
    a->SetFloat("IdleSpeed", 0.0f);
    a->Step(1.0f);
    EXPECT_NEAR(a->stateTime(), 0.05f, 1e-5f) << "speed 0 holds the frame";
}

TEST_F(StateMachineTest, TriggersBoolsAndClipEndsMoveBetweenStates) {
    eng::Animator* a = Singer(Make(controllerJson));
    a->SetTrigger("Sing");
    // A step of no time still looks at the transitions, which lets a test change state without
    // moving the clip.
    a->Step(0.0f);
    EXPECT_EQ(a->currentStateName(), "sing");
    EXPECT_FALSE(a->IsTriggerSet("Sing")) << "the transition consumes its trigger";
    EXPECT_FLOAT_EQ(U0(), 0.5f);
    a->SetTrigger("Sing");  // the same state again starts it over
    // The transition is taken before time moves, so the whole 0.15 s counts in the restarted
    // state.
    a->Step(0.15f);
    EXPECT_NEAR(a->stateTime(), 0.15f, 1e-5f);
    // 0.15 + 0.1 passes the end at 0.2 s, but the transitions were already looked at in this step,
    // so leaving at the end waits for the next one.
    a->Step(0.1f);   // reaches the end (0.2 s) and stays there
    EXPECT_EQ(a->currentStateName(), "sing");
    a->Step(0.01f);  // ended: back to idle
    EXPECT_EQ(a->currentStateName(), "idle");
    a->SetBool("Held", true);
    a->Step(0.01f);
    EXPECT_EQ(a->currentStateName(), "hold");
    a->Step(0.01f);
    EXPECT_EQ(a->currentStateName(), "hold") << "a bool holds until it changes";
    a->SetBool("Held", false);
    a->Step(0.01f);
    EXPECT_EQ(a->currentStateName(), "idle");
}

TEST_F(StateMachineTest, ClipEventsFireOnceAtTheirTime) {
    eng::Animator* a = Singer(Make(controllerJson));
    // The event at time 0 fires in the first step that leaves 0, not when the controller is set.
    a->Step(0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"beat"}));
    // Goes from 0.05 to 0.15 without passing 0, so nothing fires.
    a->Step(0.1f);
    EXPECT_EQ(events.size(), 1u);
    a->Step(0.1f);  // loops past 0: the start event again
    EXPECT_EQ(events, (std::vector<std::string>{"beat", "beat"}));
    a->SetTrigger("Sing");
    // Sing starts from 0 and gets to 0.05, short of its event at 0.1. The next step reaches 0.11
    // and fires it.
    a->Step(0.05f);
    EXPECT_EQ(events.size(), 2u);
    a->Step(0.06f);
    EXPECT_EQ(events.back(), "2");
}

// Two singers of one model share the controller; each keeps its own playback.
TEST_F(StateMachineTest, SingersShareTheControllerNotThePlayback) {
    auto c = Make(controllerJson);
    eng::Animator* one = Singer(c);
    eng::Animator* two = Singer(c);
    EXPECT_EQ(one->controller().get(), two->controller().get());
    // The trigger belongs to this singer alone, so the other one stays in idle though it is
    // stepped too.
    one->SetTrigger("Sing");
    one->Step(0.0f);
    two->Step(0.0f);
    EXPECT_EQ(one->currentStateName(), "sing");
    EXPECT_EQ(two->currentStateName(), "idle");
    // ChangeAnimator: a new controller starts over, keeping the values of shared parameters.
    two->SetFloat("IdleSpeed", 3.0f);
    json other = controllerJson;
    other["default"] = "hold";
    two->SetController(Make(other));
    // Read before any step: Held is false, so the next step would already take the transition from
    // hold to idle.
    EXPECT_EQ(two->currentStateName(), "hold");
    EXPECT_FLOAT_EQ(two->GetFloat("IdleSpeed"), 3.0f);
}

TEST_F(StateMachineTest, BadControllersDoNotLoad) {
    struct Case {
        const char* pointer;  // JSON pointer of the part replaced
        json value;
        const char* message;
    } cases[] = {
        {"/clips/sing/events/0/op", "Quit", "operation \"Quit\" does not exist"},
        {"/clips/idle/frames/1", "zzz", "no frame \"zzz\""},
        {"/states/1/clip", "none", "clip that does not exist"},
        {"/states/0/speedParameter", "Sing", "not a float"},
        {"/transitions/0/to", "nowhere", "state that does not exist"},
        {"/transitions/1/if", "Sing", "not a parameter of that kind"},
        {"/parameters/0/type", "colour", "unknown type"},
        {"/default", "none", "default state"},
        {"/sheet", "Art/none", "missing sprite sheet"},
        {"/clips/idle/fps", -1, "out of range"},
    };
    // Each case changes one value in a fresh copy of the working JSON, so the error can come from
    // nothing else, and the message must name that fault.
    for (const Case& c : cases) {
        json j = controllerJson;
        j[json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_EQ(Make(j, &error), nullptr) << c.pointer;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.pointer << ": " << error;
    }
    json noCondition = controllerJson;
    // A transition with no trigger, no bool and no atEnd has nothing to start it, and the whole
    // controller is refused. No error string is passed, as the message is optional.
    noCondition["transitions"].push_back({{"from", "idle"}, {"to", "sing"}});
    EXPECT_EQ(Make(noCondition), nullptr);
}

}  // namespace
