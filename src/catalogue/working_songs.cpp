/*
 * Looks songs up in a list that an installed function supplies at each call, so no copy is kept
 * here. The look-ups go through List(), which gives an empty list when no function is set or it
 * returns null. Ids must match exactly, letter case included.
 */
#include "catalogue/working_songs.h"

#include "core/player_data.h"

namespace {

// Built at first use, so it is ready even if SetSource runs during static initialisation.
std::function<const SongList*()>& Source() {
    static std::function<const SongList*()> source;
    return source;
}

}  // namespace

void WorkingSongs::SetSource(std::function<const SongList*()> source) {
    Source() = std::move(source);
}

const SongList& WorkingSongs::List() {
    static const SongList empty;
    if (auto& source = Source())
        if (const SongList* list = source()) return *list;
    return empty;
}

std::shared_ptr<Song> WorkingSongs::getSongByID(std::string_view songId) {
    for (auto& song : List())
        if (song && song->id == songId) return song;
    return nullptr;
}

std::shared_ptr<Song> WorkingSongs::getPreviousSong(std::string_view songId) {
    const SongList& list = List();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->id == songId) return i == 0 ? nullptr : list[i - 1];
    return nullptr;
}

int WorkingSongs::getFirstSongLock() {
    const SongList& list = List();
    // With songs 0 to 2 open and 3 locked the result is 2. Null entries are passed over but still
    // hold a position.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k] && !PlayerData::isSongUnlock(list[k]->id))
            return k == 0 ? 0 : static_cast<int>(k) - 1;
    return 0;
}
