#pragma once
// The free-play screen's own rules: which tab headers a tab switches and which list it loads,
// the queue of newly unlocked songs presented one after another, and the disc picture of a
// song. FreePlayController binds them to the screen.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/song.h"

class FreePlayRules {
public:
    struct TabHeaders {
        bool all = false, favourites = false, youtube = false, news = false;
    };
    struct TabChange {
        std::optional<TabHeaders> headers;  // unset: the headers stay as they are
        std::optional<int> listType;        // unset: no list is loaded
    };

    int headerTabDefault = 1;
    int currentTab = -1;

    // Nothing when tab is the current one; otherwise records it and says what changes.
    std::optional<TabChange> selectListSong(int tab);

    // The unlocked-song popup.
    std::string unlockSongID;
    std::deque<std::string> unlockSongList;
    // The song to present next, or nothing (the popup stays hidden). lookUpQueued finds a
    // queued id among the working songs; lookUpShown finds the id already on show.
    using LookUp = std::function<std::shared_ptr<Song>(std::string_view)>;
    std::shared_ptr<Song> checkAndShowUnlockSong(const LookUp& lookUpQueued,
                                                 const LookUp& lookUpShown);
    // The popup closed: the next queued song, if any.
    std::shared_ptr<Song> hideUnlockSongScreen(const LookUp& lookUpQueued,
                                               const LookUp& lookUpShown);
};

// Disc pictures by id fragment: the first fragment found in a song id picks its picture; the
// first picture is the fallback. Empty fragments never match.
class SongDiscAvatar {
public:
    std::vector<std::string> listId;
    std::vector<std::string> listAvatar;  // picture names, parallel to listId

    // "" when there is no picture at all.
    const std::string& getAvatar(std::string_view songId) const;
};
