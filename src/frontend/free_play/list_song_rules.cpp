/*
 * Turns the working songs and the player's stored progress into the rows of one tab. Start fills
 * allSongs and has to run before the all-songs and favourites tabs have rows. loadListSong then
 * picks the songs, places the notice row, builds the cells in one pass and returns the jump and
 * toasts for the caller to carry out. Cells are snapshots, so a change in stored progress shows
 * after RefreshCells or another load.
 */
#include "frontend/free_play/list_song_rules.h"

#include <algorithm>

#include "catalogue/working_songs.h"
#include "core/builtin_songs.h"
#include "core/game_constants.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"

namespace {

// The notice needs a real Song in its place, because MakeCell gives a plain empty cell for a null
// entry before it looks at noticeIndex.
std::shared_ptr<Song> MakeNoticeRow() {
    return std::make_shared<Song>(std::string(kNoticeRowId), "", "", "", false, false, true, true);
}

// Compares the object, not its id.
bool Contains(const SongList& list, const Song* song) {
    return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.get() == song; });
}

// The notice row goes before a locked song that adverts can still open and whose stars, and
// the previous song's, are short of the unlock by stars.
bool NeedsNotice(const Song& song, const Song& previous) {
    return !PlayerData::isSongUnlock(song.id) &&
           GameConstants::NATUSONG - PlayerData::getNumberAdsOfSong(song.id) > 0 &&
           PlayerData::getHighScoreStar(song.id) < GameConstants::NSTUSONG &&
           PlayerData::getHighScoreStar(previous.id) < GameConstants::NSTUSONG;
}

// Null entries are skipped but still count as positions; with duplicate ids the earliest wins, and
// -1 means not found.
int FirstIndex(std::string_view id, std::size_t from = 0) {
    const SongList& list = WorkingSongs::List();
    for (std::size_t i = from; i < list.size(); ++i)
        if (list[i] && list[i]->id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::vector<std::string> ListSongRules::listSongIds() {
    return {core::kBuiltinSongIds.begin(), core::kBuiltinSongIds.end()};
}

void ListSongRules::Start() {
    allSongs.clear();
    for (const auto& song : WorkingSongs::List()) {
        if (!song) continue;
        // Done before the week check, since SearchSongs reads the whole working list and so can
        // also find songs that allSongs leaves out.
        song->UpdateAccentFreeNames();
        if (song->week <= GameConstants::MAXWSIGAME) allSongs.push_back(song);
    }
}

ListLoad ListSongRules::loadListSong(int tab, bool jumpToLock) {
    ListLoad out;
    // A search leaves currentTab alone, so emptying the field brings back the tab that was open
    // before it.
    if (tab == SEARCH_SONGS && searchFieldText.empty()) tab = currentTab;
    informShown = false;
    listSongs.clear();
    noticeIndex = kNoNoticeRow;
    int firstLocked = 0;

    switch (tab) {
    case ALL_SONGS:
        currentTab = ALL_SONGS;
        for (std::size_t i = 0; i < allSongs.size(); ++i) {
            const auto& song = allSongs[i];
            if (noticeIndex == kNoNoticeRow && i >= 1 && song && allSongs[i - 1] &&
                NeedsNotice(*song, *allSongs[i - 1])) {
                listSongs.push_back(MakeNoticeRow());
                // With a single notice, i is also its row: if song 3 needs it, songs 0 to 2 fill
                // rows 0 to 2, the notice takes row 3 and song 3 moves to row 4.
                noticeIndex = static_cast<int>(i);
            }
            listSongs.push_back(song);
        }
        firstLocked = WorkingSongs::getFirstSongLock();
        break;
    case FAVOURITE_SONGS:
        currentTab = FAVOURITE_SONGS;
        for (const auto& song : allSongs)
            if (song && PlayerData::isFavoriteSong(song->id) && !Contains(listSongs, song.get()))
                listSongs.push_back(song);
        break;
    case SEARCH_SONGS:
        listSongs = SearchSongs(searchFieldText);
        informShown = listSongs.empty();
        break;
    case YOUTUBE_SONGS:
        out.toasts.emplace_back("Cần mạng để chơi bài hát trong khu vực này !!!");
        currentTab = YOUTUBE_SONGS;
        listSongs = onlineSongs;
        break;
    case NEWS_SONGS:
        currentTab = NEWS_SONGS;
        for (const auto& id : newSongIdList)
            if (auto song = WorkingSongs::getSongByID(id)) listSongs.push_back(song);
        break;
    default:
        break;
    }

    // Has to follow the switch, as the cells depend on the final listSongs and noticeIndex, and
    // precede the early return below.
    MakeCells();
    if (player_keys::kRecentAddNewSongs.Get() == 1) {
        // Deleting the key makes the announcement happen once. On the all-songs tab the return
        // below also skips the jump to the locked song, so the list starts at row 0.
        player_keys::kRecentAddNewSongs.Delete();
        if (currentTab == ALL_SONGS) {
            out.toasts.emplace_back("New songs update!!!");
            return out;
        }
    }
    // Leaves two rows of context above the target: 5 gives row 3, while 1 is held at row 0.
    if (firstLocked > 0 && jumpToLock) out.jump = {std::max(firstLocked - 2, 0), true};
    return out;
}

ListLoad ListSongRules::reloadData(int lastDataIndex) {
    // Read before loading, because loadListSong deletes the key. When new songs were just added,
    // the old position is not restored.
    const int recent = player_keys::kRecentAddNewSongs.Get();
    ListLoad out = loadListSong(currentTab, false);
    // The saved row needs at least one row after it: 4 is restored when the last index is 5 or
    // more, otherwise the list starts at the top.
    if (recent != 1 && lastDataIndex >= lastStartIndex + 1) out.jump = {lastStartIndex, false};
    return out;
}

std::string ListSongRules::SearchForm(std::string_view text) {
    return StringUtils::ToLowerUtf8(
        StringUtils::ConvertStringToUnUnicode(StringUtils::ToNfc(text)));
}

SongList ListSongRules::SearchSongs(std::string_view text) {
    const std::string key = SearchForm(text);
    // A text containing "lan" also contains "an", so going from "an" to "lan" can filter the
    // previous result. Going back to "an" searches the full list again, as does a cleared
    // lastSearchText.
    const bool narrows = !lastSearchText.empty() && key.find(lastSearchText) != std::string::npos;
    const SongList source = narrows ? listSongsSearched : WorkingSongs::List();

    SongList result;
    for (const auto& song : source)
        if (song && StringUtils::ToLowerUtf8(song->songNameUnicode).find(key) != std::string::npos)
            result.push_back(song);
    // Singer matches come after all the name matches, and a song that matches both ways is listed
    // once.
    for (const auto& song : source)
        if (song && StringUtils::ToLowerUtf8(song->singerUnicode).find(key) != std::string::npos &&
            !Contains(result, song.get()))
            result.push_back(song);

    listSongsSearched = result;
    lastSearchText = key;
    return result;
}

// A row out of range gets a shared empty cell, so the reference is valid for any row.
const SongCellInfo& ListSongRules::Cell(int row) const {
    static const SongCellInfo none;
    return row >= 0 && row < static_cast<int>(cells_.size()) ? cells_[static_cast<std::size_t>(row)] : none;
}

void ListSongRules::MakeCells() {
    cells_.clear();
    cells_.reserve(listSongs.size());
    for (int r = 0; r < RowCount(); ++r) cells_.push_back(MakeCell(r));
}

// Rebuilds matching cells in place without choosing rows again: a song no longer a favourite stays
// in the favourites tab until the next load. The notice has no song and is passed over.
void ListSongRules::RefreshCells(std::string_view songId) {
    for (int r = 0; r < static_cast<int>(cells_.size()); ++r)
        if (cells_[r].song && cells_[r].song->id == songId) cells_[r] = MakeCell(r);
}

SongCellInfo ListSongRules::MakeCell(int row) const {
    SongCellInfo cell;
    if (row < 0 || row >= RowCount() || !listSongs[static_cast<std::size_t>(row)]) return cell;
    const auto& song = listSongs[static_cast<std::size_t>(row)];
    if (row == noticeIndex) {
        cell.notice = true;
        return cell;
    }
    cell.song = song;
    // An online song that costs no adverts is open whatever the stored state says.
    cell.unlocked = song->IsOnline && song->costAds == 0 ? true : PlayerData::isSongUnlock(song->id);
    // Offline songs share one price, which depends on how many songs are unlocked in total.
    cell.cost = song->IsOnline
                    ? song->costAds
                    : PlayerData::getNumberAdsNeedToUnLock(PlayerData::getTotalNumberSongUnlock());
    // Held at 0 when more adverts were watched than the price asks: a cost of 3 with 5 watched
    // leaves 0.
    cell.adsLeft =
        song->unlock ? 0 : std::max(cell.cost - PlayerData::getNumberAdsOfSong(song->id), 0);
    // Numbers skip the notice: with it at row 3, rows 0 to 2 show 1 to 3 and row 4 shows 4.
    cell.numberText = StringUtils::ToText(row < noticeIndex ? row + 1 : row);
    cell.stars = PlayerData::getHighScoreStar(song->id);
    cell.favourite = PlayerData::isFavoriteSong(song->id);
    cell.highScore = PlayerData::getHighScore(song->id);
    cell.side2Open = song->IsSide2Unlocked();
    return cell;
}

std::shared_ptr<Song> ListSongRules::getSongByID(std::string_view id) const {
    // The working list is asked first, so its song wins when an online one has the same id.
    if (auto song = WorkingSongs::getSongByID(id)) return song;
    for (const auto& song : onlineSongs)
        if (song && song->id == id) return song;
    return nullptr;
}

int ListSongRules::GetSongIndex(std::string_view id) { return FirstIndex(id); }

std::shared_ptr<Song> ListSongRules::getPreviousSong(std::string_view id) {
    // The search starts at 1 because the song at 0 has none before it; that id comes back as -1
    // and gives null.
    const int i = FirstIndex(id, 1);
    return i < 1 ? nullptr : WorkingSongs::List()[static_cast<std::size_t>(i - 1)];
}

std::shared_ptr<Song> ListSongRules::getNextSong(std::string_view id) {
    const int i = FirstIndex(id);
    const SongList& list = WorkingSongs::List();
    // The negative test must come first, since -1 cast to an unsigned size would wrap.
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i) + 1];
}

int ListSongRules::getStarOfLastSong(std::string_view id) {
    const auto song = getPreviousSong(id);
    // A result of 0 can mean no previous song as well as no stars.
    return song ? PlayerData::getHighScoreStar(song->id) : 0;
}

int ListSongRules::getStarOfNextSong(std::string_view id) {
    const auto song = getNextSong(id);
    return song ? PlayerData::getHighScoreStar(song->id) : 0;
}

void ListSongRules::UpdateNewSongData(SongData& catalogue, const ChartSource& charts) {
    catalogue.ClearSongs();
    for (const auto& id : listSongIds()) {
        const ChartLoadResult load = LoadChart(id, id, DifficultMode::normal, charts);
        if (!load.ok) {
            eng::LogWarning("Song list: " + id + " is left out: " + load.error);
            continue;
        }
        catalogue.AddSong(load.chart.songName, id, load.chart.singer, id);
    }
}

ListLoad ListSongRules::unlockAllSong(const SongData* songData) {
    if (!songData) {
        eng::LogError("Song Data is null");
        return {};
    }
    for (const auto& song : WorkingSongs::List())
        if (song) PlayerData::setSongStatus(song->id, 1);
    // Loading after the statuses are stored lets the new cells show the songs as unlocked.
    return loadListSong(ALL_SONGS, true);
}
