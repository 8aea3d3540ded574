#pragma once
// Until the menus exist, the desktop game plays one song: this sets up the level controller
// for it and opens the play scene with its view. The Engine (and, for a window, the desktop)
// must be running; the content root, data folder and settings must be set up.
#include <string>
#include <string_view>

#include "catalogue/song.h"

// The first song of the first story week of the main catalogue; empty when it cannot be read.
std::string DefaultSongId();

// False (and *error says why) for a song the catalogue does not have.
bool StartDesktopPlay(std::string_view songId, DifficultMode difficulty, std::string* error);
