#pragma once
// The size of the screen (the window's drawable area on desktop) in pixels. Headless runs keep
// a fixed portrait size, so screen-to-world mappings are the same in every test.
#include "engine/object/math.h"

namespace eng {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
    friend bool operator==(ScreenRect a, ScreenRect b) = default;
};

struct Screen {
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int width();
    static int height();
    static float aspect();       // width / height
    static ScreenRect safeArea();  // the whole screen where nothing covers it
};

namespace detail {
// Set by the renderer when the window's drawable size changes (and by tests); sizes below 1
// count as 1.
void SetScreenSize(int width, int height);
void ResetScreen();  // back to the default size
}  // namespace detail

}  // namespace eng
