#pragma once
// The level catalogue's working song list, as menus and play look songs up in it. The level
// controller installs where the list comes from; without it the list is empty. Unlock flags
// come from the player's stored data.
#include <functional>
#include <memory>
#include <string_view>

#include "catalogue/song.h"

class WorkingSongs {
public:
    static void SetSource(std::function<const SongList*()> source);
    static const SongList& List();
    // The first song with this id; nothing when none has it.
    static std::shared_ptr<Song> getSongByID(std::string_view songId);
    // The song just before the given one; nothing for the first song or an unknown id.
    static std::shared_ptr<Song> getPreviousSong(std::string_view songId);
    // Position before the first locked song (0 when the first is locked or none is).
    static int getFirstSongLock();
};
