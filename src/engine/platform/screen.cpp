#include "engine/platform/screen.h"

#include <algorithm>

namespace eng {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::aspect() { return static_cast<float>(g_width) / static_cast<float>(g_height); }
ScreenRect Screen::safeArea() {
    return {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

namespace detail {
void SetScreenSize(int width, int height) {
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}
void ResetScreen() { SetScreenSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
}  // namespace detail

}  // namespace eng
