#pragma once
// The one-time song unlock set-up: songs open from the start, and those the player's stored
// stars and watched adverts already earn, are marked unlocked once per set-up version.
#include "catalogue/song.h"

enum class UnlockSetup {
    AlreadyDone,  // the stored version is current: nothing read or written
    NoCatalogue,  // logged; retried at the next start
    EmptyList,    // logged; retried at the next start
    Done,         // both passes ran and the version is stored
};

// Runs the set-up over `list` (the level catalogue's current order); `catalogue` is only its
// guard. The version is stored after both passes, so a start without songs tries again.
UnlockSetup InitSongUnlocks(const SongData* catalogue, const SongList& list);
// The same over the level catalogue's current list; NoCatalogue when there is no catalogue.
UnlockSetup InitSongUnlocks();

// Songs open from the start, and the built-in songs, compared without regard to letter case.
bool IsDefaultUnlockedSong(std::string_view songId);
bool IsBuiltinSong(std::string_view songId);
