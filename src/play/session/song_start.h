#pragma once
// The start of a play of a catalogue song, shared by the desktop play, the headless autoplay
// and the custom-song screen.
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/song.h"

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
