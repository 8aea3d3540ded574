/*
 * Turns the raw events of an input source into the touches, keys, mouse and text that stay fixed
 * for one frame. ReadInput runs once a frame: it ages the previous frame's state, then applies the
 * events held back earlier, then those just polled. The query methods only read the shared State
 * that this leaves behind. A finger event that would hide a phase from the game is carried over to
 * the next frame, along with everything later from that finger.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/time/frame_hooks.h"
#include "engine/base/log.h"
#include "engine/time/time_modules.h"

namespace eng {

namespace {

struct Finger {
    int id;
    Vec2 position;
    Vec2 frameStart;  // position when this frame began
    TouchPhase phase;
    bool beganThisFrame;
    // Survives from frame to frame and goes only when the lifted finger is removed.
    bool claimed = false;
};

constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct State {
    std::unique_ptr<InputSource> source;
    RawInput raw;
    std::vector<RawEvent> carried;  // held back for the next frame
    std::vector<int> deferredIds;   // fingers whose further events this frame are held back
    // In order of first contact. Only ReadInput changes them, so the frame's touches are read
    // from them directly.
    std::vector<Finger> fingers;
    // held lasts from press to release, while down and up are cleared at the start of each frame.
    std::array<bool, kKeys> held{}, down{}, up{};
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    Vec2 mousePos;
    bool mouseAsTouch = false;
    std::string typed;
    std::vector<std::string> dropped;
    Vec2 wheel;
};

State& S() {
    static State s;
    return s;
}

Finger* FindFinger(int id) {
    for (auto& f : S().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

bool Deferred(int id) {
    auto& d = S().deferredIds;
    return std::find(d.begin(), d.end(), id) != d.end();
}

// Marking the id makes the finger's later events of this frame queue behind this one, so they keep
// their order.
void Defer(const RawEvent& e) {
    S().carried.push_back(e);
    if (!Deferred(e.id)) S().deferredIds.push_back(e.id);
}

bool IsFingerEvent(RawEvent::Type t) {
    return t == RawEvent::Type::FingerDown || t == RawEvent::Type::FingerMove ||
           t == RawEvent::Type::FingerUp || t == RawEvent::Type::FingerCancel;
}

// Moves a finger through at most one landing or one lift per frame. Down, Up, Down of one new
// finger in a single frame takes three: the first shows Began and holds back the rest, the second
// shows Ended and holds back the last Down, the third removes the old finger and shows Began
// again.
void ApplyFinger(const RawEvent& e) {
    State& s = S();
    if (Deferred(e.id)) {
        Defer(e);
        return;
    }
    Finger* f = FindFinger(e.id);
    const bool lifted = f && (f->phase == TouchPhase::Ended || f->phase == TouchPhase::Cancelled);
    switch (e.type) {
        case RawEvent::Type::FingerDown:
            if (lifted) {
                Defer(e);  // the same finger lands again: its Ended is delivered first
            } else if (f) {
                // A second Down without an Up between them counts as a move, so an id is never
                // listed twice.
                ApplyFinger(RawEvent::FingerMove(e.id, e.position));
            } else {
                s.fingers.push_back({e.id, e.position, e.position, TouchPhase::Began, true, false});
            }
            break;
        case RawEvent::Type::FingerMove:
            // A move to the same place leaves the phase as it is, so a still finger reads
            // Stationary.
            if (!f || lifted || e.position == f->position) break;
            f->position = e.position;
            // A finger that lands and moves in one frame stays Began, but at its newest position.
            if (!f->beganThisFrame) f->phase = TouchPhase::Moved;
            break;
        case RawEvent::Type::FingerUp:
        case RawEvent::Type::FingerCancel:
            if (!f || lifted) break;
            if (f->beganThisFrame) {
                Defer(e);  // keep the Began of a quick tap; it lifts next frame
                break;
            }
            // An event without a position lifts the finger where it was last seen.
            if (e.hasPosition) f->position = e.position;
            f->phase =
                e.type == RawEvent::Type::FingerUp ? TouchPhase::Ended : TouchPhase::Cancelled;
            break;
        default:
            break;
    }
}

void Apply(const RawEvent& e) {
    State& s = S();
    if (IsFingerEvent(e.type)) {
        ApplyFinger(e);
        return;
    }
    const size_t k = static_cast<size_t>(e.key);
    switch (e.type) {
        case RawEvent::Type::KeyDown:
            // Repeated KeyDown events of a held key are ignored, so down is set once per press. A
            // press and release within one frame leaves down and up both true and held false.
            if (k < kKeys && !s.held[k]) s.held[k] = s.down[k] = true;
            break;
        case RawEvent::Type::KeyUp:
            if (k < kKeys && s.held[k]) {
                s.held[k] = false;
                s.up[k] = true;
            }
            break;
        case RawEvent::Type::MouseDown:
            s.mousePos = e.position;
            if (!s.mouseHeld) s.mouseHeld = s.mouseDown = true;
            if (s.mouseAsTouch)
                ApplyFinger(RawEvent::FingerDown(Input::kMouseFingerId, e.position));
            break;
        case RawEvent::Type::MouseUp:
            s.mousePos = e.position;
            if (s.mouseHeld) {
                s.mouseHeld = false;
                s.mouseUp = true;
            }
            if (s.mouseAsTouch) ApplyFinger(RawEvent::FingerUp(Input::kMouseFingerId, e.position));
            break;
        case RawEvent::Type::Wheel:
            // Several wheel events in one frame add up: 1 and then 2 read as 3.
            s.wheel = s.wheel + e.position;
            break;
        case RawEvent::Type::Text:
            s.typed += e.text;
            break;
        case RawEvent::Type::FileDrop:
            s.dropped.push_back(e.text);
            break;
        case RawEvent::Type::MouseMove:
            s.mousePos = e.position;
            // Hovering with the button up moves the pointer but makes no touch.
            if (s.mouseAsTouch && s.mouseHeld)
                ApplyFinger(RawEvent::FingerMove(Input::kMouseFingerId, e.position));
            break;
        default:
            break;
    }
}

}  // namespace

static Touch TouchOf(const Finger& f) {
    // The delta spans the whole frame: from x 100 through 110 to 130 it is 30.
    return {f.id, f.phase, f.position, f.beganThisFrame ? Vec2{} : f.position - f.frameStart};
}

int Input::touchCount() {
    int n = 0;
    for (const Finger& f : S().fingers) n += f.claimed ? 0 : 1;
    return n;
}

Touch Input::GetTouch(int index) {
    int i = 0;
    for (const Finger& f : S().fingers)
        if (!f.claimed && i++ == index) return TouchOf(f);
    LogWarning("Input::GetTouch: no touch " + std::to_string(index));
    return {};
}

int Input::allTouchCount() { return static_cast<int>(S().fingers.size()); }

Touch Input::GetAnyTouch(int index) {
    const auto& fingers = S().fingers;
    // An index out of range gives a default Touch without a log line, unlike GetTouch.
    if (index < 0 || index >= static_cast<int>(fingers.size())) return {};
    return TouchOf(fingers[static_cast<size_t>(index)]);
}

void Input::ClaimTouch(int fingerId) {
    if (Finger* f = FindFinger(fingerId)) f->claimed = true;
}
bool Input::TouchClaimed(int fingerId) {
    const Finger* f = FindFinger(fingerId);
    return f && f->claimed;
}
const std::string& Input::inputString() { return S().typed; }
const std::vector<std::string>& Input::droppedFiles() { return S().dropped; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }

static bool KeyIn(const std::array<bool, kKeys>& a, Key key) {
    const size_t k = static_cast<size_t>(key);
    // Key::Count and values past it read as not pressed instead of indexing outside the array.
    return k < kKeys && a[k];
}

bool Input::GetKey(Key key) {
    return KeyIn(S().held, key);
}
bool Input::GetKeyDown(Key key) {
    return KeyIn(S().down, key);
}
bool Input::GetKeyUp(Key key) {
    return KeyIn(S().up, key);
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().mouseHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().mouseUp;
}
Vec2 Input::mousePosition() {
    return S().mousePos;
}
void Input::SetMouseAsTouch(bool on) {
    S().mouseAsTouch = on;
}
void Input::SetInputSource(std::unique_ptr<InputSource> source) {
    S().source = std::move(source);
}
InputSource* Input::source() {
    return S().source.get();
}

namespace detail {

// Must run before the frame's queries, and once per frame, since a second call would wipe the
// presses and typed text of the first.
void ReadInput() {
    State& s = S();
    // Lifted fingers go before the phases are reset; otherwise an Ended finger would come back as
    // Stationary.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled;
    });
    for (auto& f : s.fingers) {
        f.phase = TouchPhase::Stationary;
        // Later moves are measured from here, so this is set before any event is applied.
        f.frameStart = f.position;
        f.beganThisFrame = false;
    }
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown = s.mouseUp = false;
    s.typed.clear();
    s.dropped.clear();
    s.wheel = {};

    // Held-back events come first, then what arrived since the last frame.
    s.raw.Clear();
    s.raw.events().swap(s.carried);
    s.carried.clear();
    // Cleared before the carried events are applied, or their fingers would still count as
    // deferred and be put off again.
    s.deferredIds.clear();
    if (s.source) s.source->Poll(s.raw);
    for (const RawEvent& e : s.raw.events()) Apply(e);
}

void ResetInput() {
    State& s = S();
    s.source.reset();  // closed before the state it fed is cleared
    // Also drops carried events and turns mouse-as-touch off.
    s = State{};
}

}  // namespace detail
}  // namespace eng
