#pragma once
// A scroll view: its own box is the viewport, `content` a child box moved inside it. A drag
// moves the content with the pointer and, let go, it glides on and slows down (inertia); the
// wheel scrolls by steps; the content never leaves the range between its two ends. Add a Mask
// on the same object so that rows outside the viewport are cut off.
//
// Positions: vertical 1 shows the top of the content, 0 its bottom; horizontal 0 shows the left
// edge, 1 the right one. The content's anchors sit on the viewport's top edge and its pivot
// at its own top-left corner (ui::MakeScrollView sets it so).
#include "engine/object/signal.h"
#include "engine/ui/event_system.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // The share of the velocity left after one second of gliding.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40.0f;  // canvas units per wheel notch
    Signal<Vec2> onValueChanged;      // the normalised position, when it moved

    // How far the content is scrolled from its top-left start, in canvas units (x right, y down),
    // and the largest such offsets.
    Vec2 offset() const;
    Vec2 maxOffset() const;
    void SetOffset(Vec2 offset);  // clamped; stops any glide
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float h);
    Vec2 velocity() const { return velocity_; }  // canvas units a second
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;
    void LateUpdate() override;

private:
    void Place(Vec2 offset);
    float UnitsPerPixel() const;
    Vec2 velocity_;
    Vec2 lastOffset_;
    Vec2 reported_{-1, -1};
    bool dragging_ = false;
};

}  // namespace eng
