/*
 * Holds the screen's size, offset, letterbox aspect and safe area as file-wide state, with the
 * arithmetic that fits a play area into a window. The detail setters change that state, and Screen
 * and OutputToScreen read it. Setting the aspect resizes nothing: ScreenLetterbox only computes a
 * box, whose size and offset must then be set.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace eng {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
int g_offsetX = 0, g_offsetY = 0;
int g_aspectW = 0, g_aspectH = 0;
bool g_safeSet = false;
ScreenRect g_safe;
}  // namespace

// Tries the full width first, then the full height if that is too tall. For 1920 x 1080 at 9:16, h
// = 3413 is too tall, so h = 1080, w = 607 and x = 656.
Letterbox FitLetterbox(int ow, int oh, int aw, int ah) {
    if (ow <= 0 || oh <= 0 || aw <= 0 || ah <= 0) return {0, 0, std::max(ow, 0), std::max(oh, 0)};
    // Integer arithmetic, so an exact fit is never lost to rounding.
    long long w = ow, h = static_cast<long long>(ow) * ah / aw;
    if (h > oh) {
        h = oh;
        w = static_cast<long long>(oh) * aw / ah;
    }
    return {static_cast<int>((ow - w) / 2), static_cast<int>((oh - h) / 2), static_cast<int>(w),
            static_cast<int>(h)};
}

WindowSize FitWindow(int uw, int uh, int fw, int fh, int aw, int ah) {
    const Letterbox box = FitLetterbox(std::max(uw - std::max(fw, 0), 16),
                                       std::max(uh - std::max(fh, 0), 16), aw, ah);
    // A 16 x 16 space at 9:16 fits a box only 9 wide, so the minimum is applied again here, at the
    // cost of the aspect.
    return {std::max(box.width, 16), std::max(box.height, 16)};
}

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::aspect() { return static_cast<float>(g_width) / static_cast<float>(g_height); }
ScreenRect Screen::safeArea() {
    if (g_safeSet) return g_safe;
    return {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

namespace detail {
void SetScreenSize(int width, int height) {
    // The floor of 1 keeps the division in aspect() defined, even for a window reported as zero
    // high.
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}
void ResetScreen() {
    SetScreenSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    SetScreenOffset(0, 0);
    SetLetterboxAspect(0, 0);
    g_safeSet = false;
}
void SetLetterboxAspect(int w, int h) {
    g_aspectW = w;
    g_aspectH = h;
}
Letterbox ScreenLetterbox(int ow, int oh) {
    if (g_aspectW <= 0 || g_aspectH <= 0) return {0, 0, ow, oh};
    return FitLetterbox(ow, oh, g_aspectW, g_aspectH);
}
void SetSafeArea(ScreenRect area) {
    // Stays as given when the screen size changes later, until ResetScreen clears the flag.
    g_safe = area;
    g_safeSet = true;
}
void SetScreenOffset(int x, int y) {
    g_offsetX = x;
    g_offsetY = y;
}
Vec2 OutputToScreen(float x, float y) {
    // With height 1080 and offset (656, 0), output point (700, 80) becomes (44, 1000). Points on
    // the bars are not clamped: x = 600 gives -56.
    return {x - static_cast<float>(g_offsetX),
            static_cast<float>(g_height) - (y - static_cast<float>(g_offsetY))};
}
}  // namespace detail

}  // namespace eng
