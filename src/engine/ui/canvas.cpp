/*
 * Derives a canvas's scale from the screen and the reference resolution, and sizes its root box by
 * it.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Canvas::Awake() {
    if (!rect()) gameObject().AddComponent<RectTransform>();
    FitToScreen();
}

RectTransform* Canvas::rect() const { return gameObject().GetComponent<RectTransform>(); }

float Canvas::scaleFactor() const {
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    // A blend in log space, so that halfway between width and height is a fair middle.
    const float byWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    // With width at twice the reference and height at half, match 0.5 blends 1 and -1 to 0, a
    // scale of 1; averaging 2 and 0.5 would give 1.25.
    const float s = std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
    // A screen of size 0 ends as 0 or NaN, by which FitToScreen must not divide.
    return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

void Canvas::FitToScreen() {
    RectTransform* r = rect();
    if (!r) return;
    const float s = scaleFactor();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = {0, 0, r->anchoredPosition.z};
    r->sizeDelta = {static_cast<float>(Screen::width()) / s,
                    static_cast<float>(Screen::height()) / s};
}

}  // namespace eng
