/*
 * Replays scripted input events at chosen moments. Next, AtFrame and AtTime set the schedule that
 * the following calls copy into their queue entries, and Poll moves the due entries into RawInput.
 * A schedule stays in force until another replaces it.
 */
#include "engine/input/scripted_input.h"

#include <memory>

#include "engine/input/input.h"
#include "engine/time/time.h"

namespace eng {

ScriptedInput& ScriptedInput::Install() {
    auto owned = std::make_unique<ScriptedInput>();
    ScriptedInput& ref = *owned;
    // The move gives ownership to Input, so the reference is taken from the object first; it is
    // good only while Input keeps this source.
    Input::SetInputSource(std::move(owned));
    return ref;
}

ScriptedInput& ScriptedInput::Next() {
    when_ = When::Next;
    return *this;
}

ScriptedInput& ScriptedInput::AtFrame(long long frame) {
    when_ = When::Frame;
    frame_ = frame;
    return *this;
}

ScriptedInput& ScriptedInput::AtTime(double seconds) {
    when_ = When::Time;
    time_ = seconds;
    return *this;
}

ScriptedInput& ScriptedInput::Add(RawEvent e) {
    queue_.push_back({e, when_, frame_, time_});
    return *this;
}

ScriptedInput& ScriptedInput::Down(int f, Vec2 p) {
    return Add(RawEvent::FingerDown(f, p));
}
ScriptedInput& ScriptedInput::Move(int f, Vec2 p) {
    return Add(RawEvent::FingerMove(f, p));
}
ScriptedInput& ScriptedInput::Up(int f) {
    return Add(RawEvent::FingerUp(f));
}
ScriptedInput& ScriptedInput::Cancel(int f) {
    return Add(RawEvent::FingerCancel(f));
}
ScriptedInput& ScriptedInput::KeyDown(Key k) {
    return Add(RawEvent::KeyDown(k));
}
ScriptedInput& ScriptedInput::KeyUp(Key k) {
    return Add(RawEvent::KeyUp(k));
}
ScriptedInput& ScriptedInput::MouseDown(Vec2 p) {
    return Add(RawEvent::MouseDown(p));
}
ScriptedInput& ScriptedInput::MouseUp(Vec2 p) {
    return Add(RawEvent::MouseUp(p));
}
ScriptedInput& ScriptedInput::MouseMove(Vec2 p) {
    return Add(RawEvent::MouseMove(p));
}
ScriptedInput& ScriptedInput::Wheel(Vec2 notches) { return Add(RawEvent::Wheel(notches)); }
ScriptedInput& ScriptedInput::Type(std::string utf8) {
    return Add(RawEvent::TextInput(std::move(utf8)));
}

void ScriptedInput::Poll(RawInput& raw) {
    const long long frame = Time::frameCount();
    const double now = Time::unscaledTime();
    // Due events go out in the order they were scheduled; the rest wait.
    std::erase_if(queue_, [&](const Entry& e) {
        // With >= an event whose frame was skipped still goes out: one set for frame 5 and first
        // polled at frame 7 is delivered at 7.
        const bool due = e.when == When::Next || (e.when == When::Frame && frame >= e.frame) ||
                         (e.when == When::Time && now >= e.time);
        // Pushing inside the predicate works because it runs once per entry, front to back;
        // returning true then drops the entry, so nothing is delivered twice.
        if (due) raw.Push(e.event);
        return due;
    });
}

}  // namespace eng
