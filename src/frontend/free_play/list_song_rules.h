#pragma once
// The free-play song list: the rows of each tab, the one notice row before the first song that
// still needs unlocking, the narrowing search and where the list jumps. Plain state over the
// working song list and the player's stored data; ListSongController binds it to a list view.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/chart_data.h"
#include "catalogue/song.h"

inline constexpr int ALL_SONGS = 1;
inline constexpr int FAVOURITE_SONGS = 2;
inline constexpr int SEARCH_SONGS = 3;
inline constexpr int YOUTUBE_SONGS = 4;
inline constexpr int NEWS_SONGS = 5;

inline constexpr std::string_view kNoticeRowId = "text_notice";
inline constexpr int kNoNoticeRow = 9999;

// What one visible row shows.
struct SongCellInfo {
    bool notice = false;  // the notice row: nothing below is set
    std::string numberText;
    std::shared_ptr<Song> song;
    int stars = 0;
    int adsLeft = 0;
    bool favourite = false;
    bool unlocked = false;
    int cost = 0;
    int highScore = 0;
    bool side2Open = false;  // its side chooser's second side
};

// Where the list goes after a load.
struct ListJump {
    int row = 0;
    bool animated = false;  // eased, rather than at once
};

struct ListLoad {
    ListJump jump;
    std::vector<std::string> toasts;
};

class ListSongRules {
public:
    // The built-in songs in story order; the first one is the first song of the game.
    static std::vector<std::string> listSongIds();

    SongList allSongs;
    SongList onlineSongs;  // nothing fills it: the online tab shows its toast and no rows
    std::vector<std::string> newSongIdList;  // nothing fills it either

    SongList listSongs;          // rows of the current tab
    SongList listSongsSearched;  // result of the last search
    int currentTab = ALL_SONGS;
    int noticeIndex = kNoNoticeRow;
    std::string lastSearchText;  // accent-free
    int lastStartIndex = 0;      // first visible row when the screen was last hidden

    // What the screen's widgets hold.
    std::string searchFieldText;
    bool informShown = false;  // "nothing found" and the second order button

    // Refreshes the accent-free names of the working songs and takes the all-songs tab's songs.
    void Start();

    ListLoad loadListSong(int tab, bool jumpToLock);
    // Reloads the current tab; lastDataIndex is the list view's last row index. The restore
    // goes to lastStartIndex itself: that row was the first one seen.
    ListLoad reloadData(int lastDataIndex);
    void onToggleSearch() { lastSearchText.clear(); }

    SongList SearchSongs(std::string_view text);

    int RowCount() const { return static_cast<int>(listSongs.size()); }
    float RowHeight(int row) const { return row == noticeIndex ? 120.0f : 400.0f; }
    // Worked out for every row when a tab loads, so a row that scrolls in costs no look-up.
    const SongCellInfo& Cell(int row) const;
    // A song's rows again, after its stored state changed.
    void RefreshCells(std::string_view songId);

    // Queries over the working list (and the online songs for getSongByID).
    std::shared_ptr<Song> getSongByID(std::string_view id) const;
    static int GetSongIndex(std::string_view id);
    static std::shared_ptr<Song> getPreviousSong(std::string_view id);
    static std::shared_ptr<Song> getNextSong(std::string_view id);
    static int getStarOfLastSong(std::string_view id);
    static int getStarOfNextSong(std::string_view id);

    // Rebuilds the catalogue from the built-in ids and their charts: a chart without a name
    // gives empty names, an id whose chart does not load is left out (logged).
    static void UpdateNewSongData(SongData& catalogue, const ChartSource& charts);
    // Unlocks every working song and shows the all-songs tab near the first locked one.
    // Nothing (logged "Song Data is null") without a catalogue.
    ListLoad unlockAllSong(const SongData* songData);

    // The search's own form of a text: composed, accents gone, lower case.
    static std::string SearchForm(std::string_view text);

private:
    SongCellInfo MakeCell(int row) const;
    void MakeCells();
    std::vector<SongCellInfo> cells_;
};
