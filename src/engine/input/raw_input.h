#pragma once
// Raw input events as platforms report them, collected between two frames. Every input source
// (scripted for tests, SDL on the desktop) feeds one RawInput, and the frame derives touch
// phases and key states from it in one place (input.cpp).
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace eng {

enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    Delete,
    Home,
    End,
    LeftShift,
    LeftControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

struct RawEvent {
    enum class Type {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,  // position: the scroll amount, in notches (y up, x right)
        Text,   // text: typed or pasted UTF-8
        FileDrop  // text: the path of a file dropped onto the window
    };
    Type type;
    int id = 0;     // finger id
    Vec2 position;  // screen pixels, origin bottom-left
    bool hasPosition = false;
    Key key = Key::Count;
    std::string text{};  // braced: the event makers leave it out

    // Every source builds its events with these, so each kind has one shape.
    static RawEvent FingerDown(int id, Vec2 p) { return {Type::FingerDown, id, p, true}; }
    static RawEvent FingerMove(int id, Vec2 p) { return {Type::FingerMove, id, p, true}; }
    static RawEvent FingerUp(int id) { return {Type::FingerUp, id, {}, false}; }
    static RawEvent FingerUp(int id, Vec2 p) { return {Type::FingerUp, id, p, true}; }
    static RawEvent FingerCancel(int id) { return {Type::FingerCancel, id, {}, false}; }
    static RawEvent KeyDown(Key k) { return {Type::KeyDown, 0, {}, false, k}; }
    static RawEvent KeyUp(Key k) { return {Type::KeyUp, 0, {}, false, k}; }
    // Primary mouse button.
    static RawEvent MouseDown(Vec2 p) { return {Type::MouseDown, 0, p, true}; }
    static RawEvent MouseUp(Vec2 p) { return {Type::MouseUp, 0, p, true}; }
    static RawEvent MouseMove(Vec2 p) { return {Type::MouseMove, 0, p, true}; }
    static RawEvent Wheel(Vec2 notches) { return {Type::Wheel, 0, notches, false}; }
    static RawEvent TextInput(std::string utf8) {
        return {Type::Text, 0, {}, false, Key::Count, std::move(utf8)};
    }
    static RawEvent FileDrop(std::string path) {
        return {Type::FileDrop, 0, {}, false, Key::Count, std::move(path)};
    }
};

class RawInput {
public:
    void FingerDown(int id, Vec2 position) { Push(RawEvent::FingerDown(id, position)); }
    void FingerMove(int id, Vec2 position) { Push(RawEvent::FingerMove(id, position)); }
    void FingerUp(int id) { Push(RawEvent::FingerUp(id)); }
    void FingerUp(int id, Vec2 position) { Push(RawEvent::FingerUp(id, position)); }
    void FingerCancel(int id) { Push(RawEvent::FingerCancel(id)); }
    void KeyDown(Key key) { Push(RawEvent::KeyDown(key)); }
    void KeyUp(Key key) { Push(RawEvent::KeyUp(key)); }
    // Primary mouse button.
    void MouseDown(Vec2 position) { Push(RawEvent::MouseDown(position)); }
    void MouseUp(Vec2 position) { Push(RawEvent::MouseUp(position)); }
    void MouseMove(Vec2 position) { Push(RawEvent::MouseMove(position)); }
    void Wheel(Vec2 notches) { Push(RawEvent::Wheel(notches)); }
    void TextInput(std::string utf8) { Push(RawEvent::TextInput(std::move(utf8))); }
    void FileDrop(std::string path) { Push(RawEvent::FileDrop(std::move(path))); }

    void Push(const RawEvent& e) { events_.push_back(e); }
    const std::vector<RawEvent>& events() const { return events_; }
    std::vector<RawEvent>& events() { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<RawEvent> events_;
};

// Read once per frame at step 2: pushes the events that arrived since the last call.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(RawInput& raw) = 0;
};

}  // namespace eng
