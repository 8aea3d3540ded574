#pragma once
// The scenes of the game program. Each scene's builder is registered here.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/song.h"

// The first scene the program loads.
inline constexpr const char* kBootScene = "Boot";

// Registers every scene builder with the engine's scene registry and installs the scene
// flow's services (loading overlay, adverts, the menus' persistent services); call after the
// Engine exists. The boot scene then leads to "Main", which leads to the title screen.
void RegisterGameScenes();

// The persistent services, as "Main" puts them in place: the level catalogue over the main
// catalogue, the sound manager, the advert control and the remote values. Those that exist
// are kept.
void EnsureGameServices();

// Plays one song without the menus (--song): sets up the play of this song (see
// StartDesktopPlay) and starts the boot scene, whose loading screen leads straight to it. The
// scenes must be registered.
bool BootIntoPlay(std::string_view songId, DifficultMode difficulty, std::string* error);

// Starts the game as a player does: the boot scene, then "Main", then "Home".
bool BootIntoMenus();

// The registered scene that `name` means (exactly, else the one name equal to it letter case
// aside); empty when none.
std::string FindSceneName(std::string_view name);
// The registered scene names, sorted.
std::vector<std::string> SceneNames();
