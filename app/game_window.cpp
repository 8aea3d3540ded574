/*
 * Opens the game's window after looking in the environment for a display, and returns null once
 * the reason has been printed.
 */
#include "game_window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A variable that is set but empty counts as unset, so DISPLAY="" alone does not pass for a
// display.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

std::unique_ptr<eng::Desktop> OpenGameWindow() {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "No display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not "
                     "set). Run the game in a desktop session, under xvfb-run, or with --headless.\n");
        return nullptr;
    }
    std::string error;
    auto desktop = eng::Desktop::Open({.title = "Lanesong"}, &error);
    if (!desktop) std::fprintf(stderr, "Cannot open the game window: %s\n", error.c_str());
    return desktop;
}
