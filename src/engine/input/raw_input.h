#pragma once
// Raw input events as platforms report them, collected between two frames. Every input source
// (scripted for tests, SDL on the desktop) feeds one RawInput, and the frame derives touch
// phases and key states from it in one place (input.cpp).
#include <vector>

#include "engine/object/math.h"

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
        MouseMove
    };
    Type type;
    int id = 0;     // finger id
    Vec2 position;  // screen pixels, origin bottom-left
    bool hasPosition = false;
    Key key = Key::Count;
};

class RawInput {
public:
    void FingerDown(int id, Vec2 position) {
        Push({RawEvent::Type::FingerDown, id, position, true});
    }
    void FingerMove(int id, Vec2 position) {
        Push({RawEvent::Type::FingerMove, id, position, true});
    }
    void FingerUp(int id) { Push({RawEvent::Type::FingerUp, id, {}, false}); }
    void FingerUp(int id, Vec2 position) { Push({RawEvent::Type::FingerUp, id, position, true}); }
    void FingerCancel(int id) { Push({RawEvent::Type::FingerCancel, id, {}, false}); }
    void KeyDown(Key key) { Push({RawEvent::Type::KeyDown, 0, {}, false, key}); }
    void KeyUp(Key key) { Push({RawEvent::Type::KeyUp, 0, {}, false, key}); }
    // Primary mouse button.
    void MouseDown(Vec2 position) { Push({RawEvent::Type::MouseDown, 0, position, true}); }
    void MouseUp(Vec2 position) { Push({RawEvent::Type::MouseUp, 0, position, true}); }
    void MouseMove(Vec2 position) { Push({RawEvent::Type::MouseMove, 0, position, true}); }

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
