#pragma once
// An input source for tests: events scheduled for the next frame, a frame number or a time.
//
//   auto& in = eng::ScriptedInput::Install();   // after the Engine is made
//   in.Down(0, {100, 200});                      // read by the next frame: finger 0 Began
//   in.AtFrame(5).Move(0, {100, 260}).AtFrame(8).Up(0);
//   in.AtTime(2.0).KeyDown(eng::Key::P).KeyUp(eng::Key::P);
//
// Phases are derived as for any source: Began on Down, Moved when the position changes,
// Stationary while held still, Ended on Up, Cancelled on Cancel.
#include <string>
#include <vector>

#include "engine/input/raw_input.h"

namespace eng {

class ScriptedInput : public InputSource {
public:
    // Makes a new ScriptedInput the engine's input source and returns it.
    static ScriptedInput& Install();

    // Where the calls that follow are scheduled:
    ScriptedInput& Next();                    // the next input read (the default)
    ScriptedInput& AtFrame(long long frame);  // the frame whose Time::frameCount() is frame (or the
                                              // next read, if past)
    ScriptedInput& AtTime(double seconds);  // the first frame with Time::unscaledTime() >= seconds

    ScriptedInput& Down(int finger, Vec2 position);
    ScriptedInput& Move(int finger, Vec2 position);
    ScriptedInput& Up(int finger);
    ScriptedInput& Cancel(int finger);
    ScriptedInput& KeyDown(Key key);
    ScriptedInput& KeyUp(Key key);
    ScriptedInput& MouseDown(Vec2 position);
    ScriptedInput& MouseUp(Vec2 position);
    ScriptedInput& MouseMove(Vec2 position);
    ScriptedInput& Wheel(Vec2 notches);
    ScriptedInput& Type(std::string utf8);

    // Events not delivered yet.
    size_t pending() const { return queue_.size(); }

    void Poll(RawInput& raw) override;

private:
    enum class When { Next, Frame, Time };
    struct Entry {
        RawEvent event;
        When when;
        long long frame;
        double time;
    };
    ScriptedInput& Add(RawEvent e);

    When when_ = When::Next;
    long long frame_ = 0;
    double time_ = 0;
    std::vector<Entry> queue_;
};

}  // namespace eng
