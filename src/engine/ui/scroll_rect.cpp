/*
 * Stores the scroll position only in the content's anchoredPosition and derives offsets and
 * normalised positions from it. Drags, wheel steps, glides and SetOffset all move the content
 * through Place, which clamps. LateUpdate measures velocity during a drag, spends it afterwards
 * and reports changes once a frame.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
RectTransform* OwnRect(const Component& c) { return c.gameObject().GetComponent<RectTransform>(); }
}  // namespace

Vec2 ScrollRect::offset() const {
    const RectTransform* c = content.Get();
    // The x sign flips because scrolling right moves the content left, while scrolling down moves
    // it up, which is positive y.
    return c ? Vec2{-c->anchoredPosition.x, c->anchoredPosition.y} : Vec2{};
}

Vec2 ScrollRect::maxOffset() const {
    const RectTransform* c = content.Get();
    const RectTransform* view = OwnRect(*this);
    if (!c || !view) return {};
    const Vec2 cs = c->Size(), vs = view->Size();
    // Content of 1000 in a view of 400 can scroll 600. A disabled axis gets 0, so Place holds it
    // at its start.
    return {horizontal ? std::max(0.0f, cs.x - vs.x) : 0.0f, vertical ? std::max(0.0f, cs.y - vs.y) : 0.0f};
}

void ScrollRect::Place(Vec2 o) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 hi = maxOffset();
    o = {Clamp(o.x, 0.0f, hi.x), Clamp(o.y, 0.0f, hi.y)};
    c->anchoredPosition = {-o.x, o.y, c->anchoredPosition.z};
}

void ScrollRect::SetOffset(Vec2 o) {
    velocity_ = {};
    Place(o);
}

float ScrollRect::verticalNormalizedPosition() const {
    const float hi = maxOffset().y;
    // Offset 150 of 600 gives 0.75; content that fits counts as being at the top.
    return hi > 0 ? 1.0f - offset().y / hi : 1.0f;
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetOffset({offset().x, (1.0f - Clamp01(v)) * maxOffset().y});
}
float ScrollRect::horizontalNormalizedPosition() const {
    const float hi = maxOffset().x;
    return hi > 0 ? offset().x / hi : 0.0f;
}
void ScrollRect::SetHorizontalNormalizedPosition(float h) {
    SetOffset({Clamp01(h) * maxOffset().x, offset().y});
}

float ScrollRect::UnitsPerPixel() const {
    const UiNode* n = UiLayout::Shared().NodeOf(&gameObject());
    const float s = n ? n->unitScale() : 1.0f;
    // Turns pointer pixels into canvas units: at a unit scale of 2, 10 pixels move the content by
    // 5.
    return s > 0 ? 1.0f / s : 1.0f;
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {};
    lastOffset_ = offset();
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    const float k = UnitsPerPixel();
    // Content follows the finger: up on the screen scrolls further down the content.
    Place(offset() + Vec2{horizontal ? -e.delta.x * k : 0.0f, vertical ? e.delta.y * k : 0.0f});
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEvent& e) {
    velocity_ = {};
    // A wheel turned away from the player (up) shows what is above.
    Vec2 step{horizontal ? e.scroll.x : 0.0f, vertical ? -e.scroll.y : 0.0f};
    // A view that scrolls only sideways also takes the ordinary vertical wheel.
    if (!vertical && horizontal && e.scroll.x == 0.0f) step.x = -e.scroll.y;
    Place(offset() + step * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        if (dragging_) {
            // Taken from the movement that really happened, so pulling against an end builds up no
            // speed. The blend smooths uneven frames: 0.02 s moves the velocity a fifth of the
            // way.
            const Vec2 v = (offset() - lastOffset_) * (1.0f / dt);
            velocity_ = Lerp(velocity_, v, std::min(1.0f, dt * 10.0f));
        } else if (inertia && (velocity_.x != 0.0f || velocity_.y != 0.0f)) {
            const Vec2 before = offset();
            Place(before + velocity_ * dt);
            const Vec2 after = offset();
            // The power of dt makes the slowdown independent of the frame rate: two steps of half
            // a second equal one of a second.
            velocity_ = velocity_ * std::pow(decelerationRate, dt);
            // An end stops the glide on its axis.
            if (after.x == before.x) velocity_.x = 0;
            if (after.y == before.y) velocity_.y = 0;
            // The decay alone would never reach zero, so less than one unit a second counts as
            // stopped.
            if (std::fabs(velocity_.x) < 1.0f) velocity_.x = 0;
            if (std::fabs(velocity_.y) < 1.0f) velocity_.y = 0;
        } else if (!inertia) {
            velocity_ = {};
        }
    }
    lastOffset_ = offset();
    const Vec2 pos{horizontalNormalizedPosition(), verticalNormalizedPosition()};
    if (!(pos == reported_)) {
        // Normalised positions lie between 0 and 1, so the initial -1 marks the first pass, which
        // records without a signal.
        const bool first = reported_.x < 0;
        reported_ = pos;
        if (!first) onValueChanged.Emit(pos);
    }
}

}  // namespace eng
