#pragma once
// Until the menus exist, the desktop game plays one song: this sets up the level controller
// for it and opens the play scene with its view. The Engine (and, for a window, the desktop)
// must be running; the content root, data folder and settings must be set up. The song look-up
// and the start of a play are shared with the headless autoplay.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/song.h"
#include "play/play_failure.h"

// The catalogue the game plays from.
inline constexpr const char* kMainCatalogue = "Catalogue/main";

// The catalogue's song with this id (the last one, should two share it); null when none.
std::shared_ptr<Song> FindCatalogueSong(const SongData& catalogue, std::string_view songId);

enum class SongPlayStart { Started, SongRefused, NoPlayScene };
// Makes the level controller for a free play of the song at this difficulty and loads the
// play scene, which must be registered.
SongPlayStart StartSongPlay(std::shared_ptr<SongData> catalogue, std::string_view songId,
                            DifficultMode difficulty);

// The first song of the first story week of the main catalogue; empty when it cannot be read.
std::string DefaultSongId();

// False (and *error says why) for a song the catalogue does not have.
bool StartDesktopPlay(std::string_view songId, DifficultMode difficulty, std::string* error);

