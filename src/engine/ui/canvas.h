#pragma once
// The root of a UI tree drawn over the world, covering the screen. Its RectTransform is kept at
// the screen's size in canvas units: pixels divided by the scale factor. With a reference
// resolution the canvas scales with the screen's width (match 0), its height (match 1) or a
// blend of both, as layouts made for one screen size expect on others.
//
// Canvases are drawn in order of sortingOrder, then in hierarchy order; inside one canvas,
// elements are drawn in hierarchy order (later ones on top). Objects under a canvas without a
// RectTransform take their parent's box.
#include "engine/object/game_object.h"
#include "engine/base/math.h"

namespace eng {

class RectTransform;

// The UI layout's search mark for canvases (see Component::MarkSearched).
inline constexpr unsigned char kCanvasSearchMark = 1;

class Canvas : public Component {
public:
    Canvas() { MarkSearched(kCanvasSearchMark); }
    int sortingOrder = 0;
    Vec2 referenceResolution{0, 0};  // 0 × 0: one canvas unit per pixel
    float matchWidthOrHeight = 0.0f;

    // Adds the RectTransform if the object has none, and fits it to the screen.
    void Awake() override;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Sets the RectTransform to cover the screen (done before every draw).
    void FitToScreen();
    RectTransform* rect() const;
};

}  // namespace eng
