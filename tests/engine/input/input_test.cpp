// Touch phases, touch order, keys and mouse, derived from scripted input frame by frame.
#include "engine/input/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/base/log.h"
#include "support/touch_list.h"

using eng::Input;
using eng::Key;
using eng::TouchPhase;
using test_support::Touches;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Scripts finger, key and mouse events through a ScriptedInput, steps the engine frame by frame
// and reads the result back through the static Input calls. Queued events show in Input only once
// a frame has run, so cases queue first, then call Frame(), then check. Touches() gives the
// current touches as "id:Phase" strings in list order, so one comparison covers ids, phases and
// order. The teardown case works without the fixture, because it needs to end one engine and start
// another.
class Inputs : public ::testing::Test {
protected:
    // Must stay above `in`: members are built in declaration order, so the engine already exists
    // when Install() runs.
    eng::Engine engine;
    eng::ScriptedInput& in = eng::ScriptedInput::Install();
    void Frame() { engine.Frame(0.1f); }
};

TEST_F(Inputs, ATouchGoesThroughItsPhasesAndIsGoneAfterTheFrameItLifts) {
    in.Down(0, {100, 200});
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("0:Began"));
    EXPECT_EQ(Input::GetTouch(0).position, (eng::Vec2{100, 200}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (eng::Vec2{0, 0}));
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("0:Stationary"));
    // Two moves in one frame merge into one Moved touch. The delta runs from the last frame's
    // place to the final one, (130,220) - (100,200) = (30,20), and the stop at (110,190) leaves no
    // trace.
    in.Move(0, {110, 190}).Move(0, {130, 220});
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("0:Moved"));
    EXPECT_EQ(Input::GetTouch(0).position, (eng::Vec2{130, 220}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (eng::Vec2{30, 20}));  // since the last frame
    in.Move(0, {130, 220});                                            // no change of place: still
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("0:Stationary"));
    in.Up(0);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("0:Ended"));
    EXPECT_EQ(Input::GetTouch(0).position, (eng::Vec2{130, 220}));
    Frame();
    EXPECT_THAT(Touches(), IsEmpty());
}

TEST_F(Inputs, ATapWithinOneFrameIsBeganThenEndedNextFrame) {
    // The lift is held back for one frame, so a tap shorter than a frame still shows both Began
    // and Ended.
    in.Down(3, {10, 10}).Up(3);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("3:Began"));
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("3:Ended"));
    Frame();
    EXPECT_THAT(Touches(), IsEmpty());
}

TEST_F(Inputs, AFingerThatLiftsAndLandsInOneFrameEndsFirstAndBeginsNextFrame) {
    in.Down(1, {10, 10});
    Frame();
    // One id can show only one phase per frame, so the new contact waits until the old one has
    // been seen as Ended.
    in.Up(1).Down(1, {50, 50});
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("1:Ended"));
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("1:Began"));
    EXPECT_EQ(Input::GetTouch(0).position, (eng::Vec2{50, 50}));
}

TEST_F(Inputs, TouchesKeepTheOrderOfFirstContact) {
    in.Down(5, {1, 1});
    Frame();
    in.Down(2, {2, 2});
    Frame();
    // Finger 9 is queued before finger 5 moves, yet 5 stays first in the list: only contact
    // decides the place.
    in.Down(9, {3, 3}).Move(5, {4, 4});
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("5:Moved", "2:Stationary", "9:Began"));
    in.Up(2);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("5:Stationary", "2:Ended", "9:Stationary"));
    // Finger 2 was dropped after its Ended frame, so this is a new contact and joins the end of
    // the list, behind 9.
    in.Down(2, {5, 5}).Cancel(5);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("5:Cancelled", "9:Stationary", "2:Began"));
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("9:Stationary", "2:Stationary"));
}

TEST_F(Inputs, EventsForUnknownFingersAreIgnoredAndADoubleDownIsAMove) {
    in.Move(7, {1, 1}).Up(8);
    Frame();
    EXPECT_THAT(Touches(), IsEmpty());
    in.Down(1, {0, 0});
    Frame();
    in.Down(1, {5, 0});
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("1:Moved"));
}

TEST_F(Inputs, KeysArePressedHeldAndReleased) {
    in.KeyDown(Key::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    in.KeyUp(Key::Space).KeyDown(Key::P).KeyUp(Key::P);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    // Pressed and released within one frame: both edges show in that frame.
    EXPECT_TRUE(Input::GetKeyDown(Key::P));
    EXPECT_TRUE(Input::GetKeyUp(Key::P));
    EXPECT_FALSE(Input::GetKey(Key::P));
    EXPECT_FALSE(Input::GetKey(Key::Count));  // out of range reads as not pressed
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::P) || Input::GetKeyUp(Key::P) ||
                 Input::GetKeyUp(Key::Space));
}

TEST_F(Inputs, EventsCanBeScheduledForAFrameOrATime) {
    // After frame n, Time::frameCount() is n and unscaled time is n * 0.1 s.
    in.AtFrame(3)
        .Down(0, {1, 1})
        .AtFrame(5)
        .Up(0)
        .AtTime(0.55)
        .KeyDown(Key::Escape)
        .Next()
        .KeyDown(Key::A);
    // Only the four events count: Down, Up, Escape and A. AtFrame, AtTime and Next merely set when
    // the following events are due.
    EXPECT_EQ(in.pending(), 4u);
    std::vector<std::string> seen;
    for (int f = 1; f <= 7; ++f) {
        Frame();
        std::string line = std::to_string(f) + ":";
        for (auto& t : Touches()) line += t + " ";
        if (Input::GetKeyDown(Key::A)) line += "A ";
        if (Input::GetKeyDown(Key::Escape)) line += "Esc ";
        seen.push_back(line);
    }
    // Frame 5 is at 0.5 s and frame 6 at 0.6 s, so the event for 0.55 s shows in frame 6. Next()
    // returns to the coming frame, so A shows in frame 1 although it was queued last.
    EXPECT_THAT(seen, ElementsAre("1:A ", "2:", "3:0:Began ", "4:0:Stationary ", "5:0:Ended ",
                                  "6:Esc ", "7:"));
    EXPECT_EQ(in.pending(), 0u);
}

TEST_F(Inputs, TheMouseButtonHasStatesAndCanActAsOneTouch) {
    in.MouseDown({20, 30});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), (eng::Vec2{20, 30}));
    EXPECT_THAT(Touches(), IsEmpty());  // not a touch unless asked
    in.MouseUp({25, 30});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::SetMouseAsTouch(true);
    const std::string id = std::to_string(Input::kMouseFingerId);
    in.MouseMove({1, 1});  // moving without the button is no touch
    Frame();
    EXPECT_THAT(Touches(), IsEmpty());
    in.MouseDown({40, 50});
    Frame();
    EXPECT_THAT(Touches(), ElementsAre(id + ":Began"));
    in.MouseMove({45, 50});
    Frame();
    EXPECT_THAT(Touches(), ElementsAre(id + ":Moved"));
    in.MouseUp({45, 50});
    Frame();
    EXPECT_THAT(Touches(), ElementsAre(id + ":Ended"));
}

TEST_F(Inputs, AMissingTouchReadsAsADefaultAndIsLogged) {
    // The capture has to exist before GetTouch is called, as the warning is written during that
    // call.
    eng::LogCapture capture;
    Frame();
    const eng::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "GetTouch"));
}

TEST(InputTeardown, EngineTeardownDropsTheSourceAndEveryTouch) {
    {
        eng::Engine engine;
        eng::ScriptedInput::Install().Down(0, {1, 1}).KeyDown(Key::A);
        engine.Frame(0.1f);
        EXPECT_EQ(Input::touchCount(), 1);
    }
    // The first engine ended with a finger and a key still down, so state left behind in Input
    // would show up here.
    eng::Engine next;
    EXPECT_EQ(Input::source(), nullptr);
    next.Frame(0.1f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::A));
}

}  // namespace
