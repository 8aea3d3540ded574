#pragma once
// The size of the screen (the window's drawable area on desktop) in pixels. Headless runs keep
// a fixed portrait size, so screen-to-world mappings are the same in every test.
#include "engine/base/math.h"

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

// The play area inside a window: the largest box of the aspect width:height that fits the
// output (pixels), centred, the rest left as bars.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;  // pixels from the output's top-left corner
    friend bool operator==(Letterbox a, Letterbox b) = default;
};
Letterbox FitLetterbox(int outputWidth, int outputHeight, int aspectW = 9, int aspectH = 16);

// The window size to open with: the largest of the aspect that fits the usable area of the
// display, less the window's frame (title bar and borders); never below 16 × 16.
struct WindowSize {
    int width = 0, height = 0;
    friend bool operator==(WindowSize a, WindowSize b) = default;
};
WindowSize FitWindow(int usableWidth, int usableHeight, int frameWidth, int frameHeight,
                     int aspectW = 9, int aspectH = 16);

namespace detail {
// Set by the renderer when the window's drawable size changes (and by tests); sizes below 1
// count as 1.
void SetScreenSize(int width, int height);
void ResetScreen();  // back to the default size, the whole screen safe
// What a phone reports as its safe area (tests); the desktop's is the whole window.
void SetSafeArea(ScreenRect area);
// Where the screen sits in the window's output, in pixels from its top-left corner (the
// letterbox); set with the size by the desktop renderer.
void SetScreenOffset(int x, int y);
// A point of the window's output (pixels, origin top-left) as a screen point (origin
// bottom-left, relative to the play area).
Vec2 OutputToScreen(float x, float y);
// The desktop keeps its play area at this aspect inside the window (0 × 0: the whole window).
void SetLetterboxAspect(int w, int h);
// Where the screen goes in an output of this size, by that aspect.
Letterbox ScreenLetterbox(int outputWidth, int outputHeight);
}  // namespace detail

}  // namespace eng
