/*
 * Holds the state behind the free-play screen and answers requests with what should change,
 * leaving the display to the caller. For the popup, checkAndShowUnlockSong takes an id from the
 * front of the queue, and hideUnlockSongScreen clears it and asks again. While unlockSongID is
 * set, the queue does not move.
 */
#include "frontend/free_play/free_play_rules.h"

#include "engine/base/log.h"

std::optional<FreePlayRules::TabChange> FreePlayRules::selectListSong(int tab) {
    if (tab == currentTab) return std::nullopt;
    currentTab = tab;
    TabChange change;
    switch (tab) {
    case 1: change.listType = 1; break;
    case 2: change = {TabHeaders{.favourites = true}, 2}; break;
    case 4: change = {TabHeaders{.youtube = true}, 4}; break;
    case 5: change = {TabHeaders{.news = true}, 5}; break;
    // Other tabs, 3 among them, become current but load no list.
    default: break;
    }
    return change;
}

std::shared_ptr<Song> FreePlayRules::checkAndShowUnlockSong(const LookUp& lookUpQueued,
                                                            const LookUp& lookUpShown) {
    eng::LogInfo("unlockSongID :: " + unlockSongID);
    if (unlockSongID.empty()) {
        if (unlockSongList.empty()) return nullptr;
        const std::string id = unlockSongList.front();
        unlockSongList.pop_front();
        auto song = lookUpQueued ? lookUpQueued(id) : nullptr;
        // The id counts as on show only once its song is found.
        if (song) unlockSongID = id;
        return song;
    }
    return lookUpShown ? lookUpShown(unlockSongID) : nullptr;
}

std::shared_ptr<Song> FreePlayRules::hideUnlockSongScreen(const LookUp& lookUpQueued,
                                                          const LookUp& lookUpShown) {
    unlockSongID.clear();
    return checkAndShowUnlockSong(lookUpQueued, lookUpShown);
}

const std::string& SongDiscAvatar::getAvatar(std::string_view songId) const {
    static const std::string none;
    // Order decides: with fragments "a" and "ab", the id "ab1" takes the first one's picture. The
    // shorter list ends the scan.
    for (std::size_t i = 0; i < listId.size() && i < listAvatar.size(); ++i)
        if (!listId[i].empty() && songId.find(listId[i]) != std::string_view::npos)
            return listAvatar[i];
    return listAvatar.empty() ? none : listAvatar.front();
}
