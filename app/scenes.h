#pragma once
// The scenes of the game program. Each scene's builder is registered here.
#include <string>
#include <string_view>

#include "catalogue/song.h"

// The first scene the program loads.
inline constexpr const char* kBootScene = "Boot";

// Registers every scene builder with the engine's scene registry and installs the scene
// flow's services (loading overlay, adverts); call after the Engine exists.
void RegisterGameScenes();

// Until the menus exist: sets up the play of this song (see StartDesktopPlay) and starts the
// boot scene, whose loading screen leads to it. The scenes must be registered.
bool BootIntoPlay(std::string_view songId, DifficultMode difficulty, std::string* error);
