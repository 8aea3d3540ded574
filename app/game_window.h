#pragma once
// The desktop window of the game program, shared by its ways of playing.
#include <memory>

#include "engine/desktop/desktop.h"

// The game's window, or nothing with the reason on standard error. Without a display it is
// not opened at all: SDL would still make a window nobody sees and the song would play unseen.
// An explicit SDL_VIDEODRIVER (a test's dummy driver, a console) is taken as meant.
std::unique_ptr<eng::Desktop> OpenGameWindow();
