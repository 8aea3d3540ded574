#pragma once
// Pointer and keyboard routing for the UI, run each frame right after input is read (before any
// Update). A touch or the mouse goes to the topmost element under it that takes pointers (see
// UiLayout::HitTest): the nearest handler on that element or above it gets the press, release
// and click; once the pointer has moved past a small distance, the nearest drag handler takes
// it over (the press is then cancelled, so a drag is never a click). A touch a UI element took
// is no touch of the world (Input::ClaimTouch): tapping the pause button is never a play tap.
// The wheel scrolls the nearest scroll handler under the mouse.
//
// Keyboard: Tab and Shift+Tab move the focus through the interactable widgets in layout order,
// the arrow keys to the nearest one in their direction (an IMoveHandler may steer that move),
// Enter and Space activate the focused one. The focused widget is drawn with a frame. A widget that takes text keeps the keys while
// it edits.
#include "engine/base/math.h"

namespace eng {

class GameObject;
class Selectable;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the pointer went down
    Vec2 delta;          // since the previous frame, pixels
    Vec2 scroll;         // wheel notches (scroll events)
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}  // also when a drag took the pointer over
    virtual void OnPointerClick(const PointerEvent&) {}
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // A drag handler that takes the pointer at once, without the distance (a slider's handle).
    virtual bool DragsAtOnce() const { return false; }
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEvent&) = 0;
};

// An element that steers the arrow keys among its own parts: a recycling list moves a row at a
// time, to rows not on screen too, scrolling the row into view. Asked, nearest first, above
// the focused widget, and above the widget the move would go to when the focus comes in from
// outside.
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    // The widget to focus instead of `next` (the nearest one in the direction, or null); null
    // leaves the move as it is.
    virtual Selectable* SteerFocus(Selectable& from, Selectable* next, int dx, int dy) = 0;
};

// Pixels a pointer moves before a press becomes a drag.
inline constexpr float kDragThreshold = 10.0f;

// The focused widget, if any (and alive, active, interactable).
Selectable* FocusedSelectable();
const GameObject* FocusedUiObject();
void SetFocus(Selectable* selectable);

namespace detail {
// Step 2 of the frame, after the input is read.
void RouteUiInput();
// Engine teardown: pointer and focus state dropped.
void ResetUiInput();
}  // namespace detail

}  // namespace eng
