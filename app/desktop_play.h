#pragma once
// Until the menus exist, the desktop game plays one song: this sets up the level controller
// for it and opens the play scene with its view. The Engine (and, for a window, the desktop)
// must be running; the content root, data folder and settings must be set up.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/song.h"
#include "play/session/play_failure.h"
#include "play/session/song_start.h"

// False (and *error says why) for a song the catalogue does not have.
bool StartDesktopPlay(std::string_view songId, DifficultMode difficulty, std::string* error);

