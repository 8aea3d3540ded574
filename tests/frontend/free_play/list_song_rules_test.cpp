/*
 * Checks the rules behind the free-play song list: which rows a tab shows, where the notice row
 * goes, what a cell displays, how searching and jumping work, and how the catalogue is rebuilt.
 * Songs come from the fixture through WorkingSongs, and unlocks, stars, favourites and watched
 * adverts from PlayerData. Start must run before a list is loaded or searched, and it picks the
 * songs to use. loadListSong then fills listSongs and returns the jump and toasts for the screen
 * to carry out, so no window is needed here.
 */
#include "frontend/free_play/list_song_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/working_songs.h"
#include "core/game_constants.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"
#include "support/recording_settings.h"

namespace {

// The id is passed twice and therefore copied, while name and singer are moved. The default week
// of 1 is within the range the list shows, so a test has to raise it on purpose to have a song
// left out.
std::shared_ptr<Song> MakeSong(std::string id, std::string name, std::string singer,
                               int week = 1) {
    auto song = std::make_shared<Song>(id, id, std::move(name), std::move(singer), false, false,
                                       true, true);
    song->week = week;
    return song;
}

class ListSongRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::InstallRecordingSettings();
        GameConstants::ResetToDefaults();
        // Hands out a pointer to the fixture's own list, so a song added during a test is visible
        // to the rules without setting the source again.
        WorkingSongs::SetSource([this] { return &songs; });
    }
    // The source captures the fixture and must not outlive it.
    void TearDown() override { WorkingSongs::SetSource(nullptr); }

    // Songs a..f, the first two unlocked.
    void UseSixSongs() {
        for (const char* id : {"a", "b", "c", "d", "e", "f"})
            songs.push_back(MakeSong(id, std::string("Song ") + id, "Singer"));
        PlayerData::setSongStatus("a", 1);
        PlayerData::setSongStatus("b", 1);
    }
    // Includes the notice row, which stands in listSongs as an entry with the id "text_notice".
    std::vector<std::string> RowIds() const {
        std::vector<std::string> ids;
        for (const auto& s : rules.listSongs) ids.push_back(s->id);
        return ids;
    }

    SongList songs;
    ListSongRules rules;
};

TEST(ListSongIds, AreTheBuiltInSongsWithTheFirstSongFirst) {
    const auto ids = ListSongRules::listSongIds();
    // A fixed count, so adding or removing a built-in song means changing this number as well.
    ASSERT_EQ(ids.size(), 22u);
    EXPECT_EQ(ids.front(), GameConstants::FIRST_SONG_ID);
    for (const auto& id : ids) EXPECT_NE(id.find('_'), std::string::npos) << id;
}

// The notice goes before the first song that is still locked, has adverts left to watch, and does
// not follow a song with three stars. Index 0 is never chosen: with "a" locked and "b" open it
// still lands before "c", at row 2. Three stars on "b" rule out "c" and move it to row 3.
TEST_F(ListSongRulesTest, TheNoticeRowStandsOnceBeforeTheFirstSongAdvertsCanStillOpen) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::vector<std::string> rows;
        int noticeIndex;
    };
    const std::vector<Case> cases = {
        {"before the first locked song", [] {}, {"a", "b", "text_notice", "c", "d", "e", "f"}, 2},
        {"never before the first song, even locked",
         [] { PlayerData::setSongStatus("a", 0); }, {"a", "b", "text_notice", "c", "d", "e", "f"}, 2},
        {"not after a song with three stars",
         [] { PlayerData::saveHighScoreStar("b", 3); },
         {"a", "b", "c", "text_notice", "d", "e", "f"}, 3},
        {"not before a song whose adverts are all watched",
         [] { PlayerData::setNumberAdsOfSong("c", GameConstants::NATUSONG); },
         {"a", "b", "c", "text_notice", "d", "e", "f"}, 3},
        {"none when everything is open",
         [] { for (const char* id : {"c", "d", "e", "f"}) PlayerData::setSongStatus(id, 1); },
         {"a", "b", "c", "d", "e", "f"}, kNoNoticeRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // UseSixSongs appends, so the list is emptied first; otherwise the second case would have
        // twelve songs.
        songs.clear();
        test_support::InstallRecordingSettings();
        UseSixSongs();
        // Runs after UseSixSongs because it may undo one of its unlocks, as the second case does
        // with "a", and before the load that reads the result.
        c.setUp();
        // A fresh object, so that a notice index from the previous case cannot carry over.
        rules = ListSongRules();
        rules.Start();
        rules.loadListSong(ALL_SONGS, false);
        EXPECT_EQ(RowIds(), c.rows);
        EXPECT_EQ(rules.noticeIndex, c.noticeIndex);
    }
}

TEST_F(ListSongRulesTest, RowsAfterTheNoticeAreNumberedAsIfItWereNotThere) {
    UseSixSongs();
    rules.Start();
    rules.loadListSong(ALL_SONGS, false);
    ASSERT_EQ(rules.noticeIndex, 2);
    // The notice row is lower than a song row, so heights have to be asked for by row and cannot
    // be one constant.
    EXPECT_EQ(rules.RowHeight(2), 120.0f);
    EXPECT_EQ(rules.RowHeight(3), 400.0f);
    EXPECT_TRUE(rules.Cell(2).notice);
    std::vector<std::string> numbers;
    for (int r = 0; r < rules.RowCount(); ++r)
        if (!rules.Cell(r).notice) numbers.push_back(rules.Cell(r).numberText);
    // Row 3 holds "c" and shows "3": rows before the notice show their index plus one, and rows
    // after it show the index itself.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(ListSongRulesTest, CellsShowCostAndAdvertsLeftNeverBelowZero) {
    UseSixSongs();
    auto online = MakeSong("o", "Online", "Singer");
    online->IsOnline = true;
    online->costAds = 0;
    // The online song never gets an unlock status, so its open state below comes from being online
    // at no cost.
    rules.onlineSongs = {online};
    PlayerData::setNumberAdsOfSong("d", 1);
    // Far more adverts than any cost here, to force the clamp: cost minus 99 would be negative,
    // and the cell must show 0.
    PlayerData::setNumberAdsOfSong("e", 99);
    rules.Start();
    rules.loadListSong(ALL_SONGS, false);

    // The price depends on how many songs are open, so it is computed and not written as a number.
    const int cost = PlayerData::getNumberAdsNeedToUnLock(PlayerData::getTotalNumberSongUnlock());
    // "d" is the fourth song but sits at row 4, because the notice takes row 2.
    const SongCellInfo d = rules.Cell(4);
    ASSERT_EQ(d.song->id, "d");
    EXPECT_FALSE(d.unlocked);
    EXPECT_EQ(d.cost, cost);
    EXPECT_EQ(d.adsLeft, cost - 1);
    EXPECT_EQ(rules.Cell(5).adsLeft, 0);

    rules.loadListSong(YOUTUBE_SONGS, false);
    const SongCellInfo o = rules.Cell(0);
    EXPECT_TRUE(o.unlocked);
    EXPECT_EQ(o.cost, 0);
}

TEST_F(ListSongRulesTest, SearchIgnoresAccentsAndCaseAndNamesComeBeforeSingers) {
    songs = {MakeSong("1", "Anh Sáng", "Bảo"), MakeSong("2", "Biển", "ANH Tú"),
             MakeSong("3", "anh ơi", "Anh"), MakeSong("4", "Mưa", "Lan")};
    rules.Start();
    std::vector<std::string> ids;
    for (const auto& s : rules.SearchSongs("ÁNH")) ids.push_back(s->id);
    // Songs 1 and 3 match by name and come first, and song 2 matches only by its singer. Song 3
    // matches both ways and is still listed once.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "3", "2"}));
    // Decomposed input (a + combining acute) finds the same songs.
    EXPECT_EQ(rules.SearchSongs("a\xCC\x81nh").size(), 3u);
}

TEST_F(ListSongRulesTest, ALongerSearchNarrowsTheLastResultAndAnotherStartsAfresh) {
    songs = {MakeSong("1", "an", "x"), MakeSong("2", "anh", "x"), MakeSong("3", "b", "x")};
    rules.Start();
    ASSERT_EQ(rules.SearchSongs("an").size(), 2u);
    songs.push_back(MakeSong("4", "anh two", "x"));  // not among the last results
    // "anh" extends "an", so only the two earlier results are filtered and the new song is not
    // found. "b" does not extend "anh", so that search goes back to the whole list.
    EXPECT_EQ(rules.SearchSongs("anh").size(), 1u);
    EXPECT_EQ(rules.SearchSongs("b").size(), 1u);  // the whole list again
    rules.SearchSongs("an");
    rules.onToggleSearch();
    // Toggling the search drops the remembered result, and now both "anh" and "anh two" are found.
    EXPECT_EQ(rules.SearchSongs("anh").size(), 2u);
}

TEST_F(ListSongRulesTest, SearchWithAnEmptyFieldShowsThePreviousTabAndNothingFoundSaysSo) {
    UseSixSongs();
    PlayerData::setFavoriteSong("c", true);
    rules.Start();
    rules.loadListSong(FAVOURITE_SONGS, false);
    rules.searchFieldText = "";
    rules.loadListSong(SEARCH_SONGS, false);
    // Search is never recorded as the current tab. That is what lets an emptied field return to
    // the favourites, and it holds even when a search finds nothing.
    EXPECT_EQ(rules.currentTab, FAVOURITE_SONGS);
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"c"}));
    EXPECT_FALSE(rules.informShown);

    rules.searchFieldText = "zzz";
    rules.loadListSong(SEARCH_SONGS, false);
    EXPECT_TRUE(rules.listSongs.empty());
    EXPECT_TRUE(rules.informShown);
    EXPECT_EQ(rules.currentTab, FAVOURITE_SONGS);
}

TEST_F(ListSongRulesTest, TheJumpGoesTwoRowsBeforeTheFirstLockedSong) {
    struct Case {
        int unlockedCount;  // songs open from the start of the list
        bool jump;
        ListJump expected;
    };
    // With 7 songs open the last open one is at row 6, and the target is two rows above it, row 4.
    // With 2 open the same sum gives -1 and is held at row 0. With none open, or when no jump is
    // asked for, the list stays at row 0 without animation.
    for (const Case c : {Case{7, true, {4, true}}, Case{2, true, {0, true}},
                         Case{0, true, {0, false}}, Case{7, false, {0, false}}}) {
        SCOPED_TRACE(c.unlockedCount);
        test_support::InstallRecordingSettings();
        songs.clear();
        for (int i = 0; i < 10; ++i) {
            songs.push_back(MakeSong("s" + std::to_string(i), "n", "x"));
            if (i < c.unlockedCount) PlayerData::setSongStatus(songs.back()->id, 1);
        }
        rules = ListSongRules();
        rules.Start();
        const ListLoad load = rules.loadListSong(ALL_SONGS, c.jump);
        EXPECT_EQ(load.jump.row, c.expected.row);
        EXPECT_EQ(load.jump.animated, c.expected.animated);
    }
}

TEST_F(ListSongRulesTest, RecentNewSongsShowRowZeroWithAToastOnlyOnTheAllSongsTab) {
    UseSixSongs();
    rules.Start();
    player_keys::kRecentAddNewSongs.Set(1);
    ListLoad load = rules.loadListSong(ALL_SONGS, true);
    EXPECT_EQ(load.toasts, (std::vector<std::string>{"New songs update!!!"}));
    EXPECT_EQ(load.jump.row, 0);
    EXPECT_FALSE(player_keys::kRecentAddNewSongs.Exists());

    // The first load removed the flag, so it is set again. Another tab uses it up as well, but
    // without a toast.
    player_keys::kRecentAddNewSongs.Set(1);
    load = rules.loadListSong(NEWS_SONGS, true);
    EXPECT_TRUE(load.toasts.empty());
    EXPECT_FALSE(player_keys::kRecentAddNewSongs.Exists());
}

TEST_F(ListSongRulesTest, ReloadRestoresTheFirstRowSeenUnlessNewSongsArrived) {
    UseSixSongs();
    rules.Start();
    rules.lastStartIndex = 3;
    // Row 3 exists in a list of 6 rows, but a list of 3 ends at row 2, so the second call falls
    // back to the top.
    EXPECT_EQ(rules.reloadData(6).jump.row, 3);
    EXPECT_EQ(rules.reloadData(3).jump.row, 0);  // the list is too short for it
    player_keys::kRecentAddNewSongs.Set(1);
    EXPECT_EQ(rules.reloadData(6).jump.row, 0);
}

TEST_F(ListSongRulesTest, TheOtherTabs) {
    UseSixSongs();
    PlayerData::setFavoriteSong("e", true);
    PlayerData::setFavoriteSong("b", true);
    rules.newSongIdList = {"f", "missing", "a"};
    rules.Start();
    rules.loadListSong(FAVOURITE_SONGS, false);
    // Favourites follow the order of the catalogue, not the order in which they were marked.
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"b", "e"}));
    rules.loadListSong(NEWS_SONGS, false);
    // New songs follow newSongIdList instead, and an id without a song is skipped.
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"f", "a"}));
    // No online songs were supplied, so the list is empty and the toast tells the player that a
    // network is needed.
    const ListLoad online = rules.loadListSong(YOUTUBE_SONGS, false);
    EXPECT_TRUE(rules.listSongs.empty());
    EXPECT_EQ(online.toasts,
              (std::vector<std::string>{"Cần mạng để chơi bài hát trong khu vực này !!!"}));
    // An unknown tab empties the rows but is not stored, so the current tab stays at the last
    // valid one.
    rules.loadListSong(42, false);
    EXPECT_TRUE(rules.listSongs.empty());
    EXPECT_EQ(rules.currentTab, YOUTUBE_SONGS);
}

TEST_F(ListSongRulesTest, SongsPastTheLastWeekShownAreLeftOut) {
    UseSixSongs();
    // One past the limit, and set before Start, because that is where allSongs is filtered.
    songs[5]->week = GameConstants::MAXWSIGAME + 1;
    rules.Start();
    EXPECT_EQ(rules.allSongs.size(), 5u);
}

// These are static queries on the working songs, so Start is not needed. The second "a" shows how
// duplicates are treated: the next song is taken from the first match, index 0, giving "b", while
// the previous song skips index 0, which has none before it, and uses index 6, giving "f". Unknown
// ids give -1, null or 0 stars.
TEST_F(ListSongRulesTest, NeighbourQueries) {
    UseSixSongs();
    songs.push_back(MakeSong("a", "again", "x"));  // a second "a", at index 6
    PlayerData::saveHighScoreStar("b", 2);
    EXPECT_EQ(ListSongRules::GetSongIndex("c"), 2);
    EXPECT_EQ(ListSongRules::GetSongIndex("zz"), -1);
    EXPECT_EQ(ListSongRules::getPreviousSong("a")->id, "f");  // the one at index 1 or more
    EXPECT_EQ(ListSongRules::getPreviousSong("zz"), nullptr);
    EXPECT_EQ(ListSongRules::getNextSong("a")->id, "b");
    EXPECT_EQ(ListSongRules::getNextSong("f")->id, "a");
    EXPECT_EQ(ListSongRules::getStarOfLastSong("c"), 2);
    EXPECT_EQ(ListSongRules::getStarOfNextSong("a"), 2);
    EXPECT_EQ(ListSongRules::getStarOfNextSong("zz"), 0);
}

}  // namespace

namespace {

// Built-in chart texts by file name; everything else is missing.
class TextCharts final : public ChartSource {
public:
    // Keyed by the full path, "Level/" plus the song id. The other two ways to supply a chart
    // return nothing, so this map is the only source.
    std::map<std::string, std::string> texts;
    const std::vector<std::string>* StageCharts() const override { return nullptr; }
    std::optional<std::string> DataFile(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> BuiltIn(const std::string& path, std::string*) const override {
        auto it = texts.find(path);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
};

// The argument is raw JSON placed straight after the opening brace, so it must end with a comma or
// be empty; an empty one gives a valid chart without names.
std::string ChartText(const std::string& nameAndSinger) {
    return "{" + nameAndSinger +
           R"("bpm": 100, "track_1": [{"b1": 0, "end_time": 1000, "speed": 1, "offset_time": 0,
               "o1": [[{"p1": 1, "h1": 0, "f1": false, "n1": 0, "k1": 0, "b1": 0.5,
                        "o1": [{"h1": 0, "b1": 0.5, "n1": 0, "i1": 0}]}]]}]})";
}

TEST(UpdateNewSongData, RebuildsTheCatalogueFromTheBuiltInIdsAndTheirCharts) {
    const auto ids = ListSongRules::listSongIds();
    TextCharts charts;
    for (const auto& id : ids) charts.texts["Level/" + id] = ChartText(R"("songName": "N", "singer": "S",)");
    charts.texts["Level/" + ids[1]] = ChartText("");  // no names
    charts.texts.erase("Level/" + ids[2]);            // no chart
    SongData catalogue;
    // An entry that must be gone afterwards, which shows that the catalogue is replaced and not
    // added to.
    catalogue.AddSong("stale", "stale", "stale", "stale");
    ListSongRules::UpdateNewSongData(catalogue, charts);
    // One of the 22 ids has no chart, which leaves 21 songs. A chart without names still counts
    // and gives empty strings, while a missing one closes the gap, so index 2 holds ids[3].
    ASSERT_EQ(catalogue.listSong.size(), ids.size() - 1);
    EXPECT_EQ(catalogue.listSong[0]->id, ids[0]);
    EXPECT_EQ(catalogue.listSong[0]->fileId, ids[0]);
    EXPECT_EQ(catalogue.listSong[0]->songName, "N");
    EXPECT_EQ(catalogue.listSong[0]->singer, "S");
    EXPECT_EQ(catalogue.listSong[1]->songName, "");
    EXPECT_EQ(catalogue.listSong[1]->singer, "");
    EXPECT_EQ(catalogue.listSong[2]->id, ids[3]);
}

TEST_F(ListSongRulesTest, UnlockAllSongOpensEverySongOrSaysThereIsNoCatalogue) {
    UseSixSongs();
    rules.Start();
    eng::LogCapture log;
    // Without a catalogue the call logs an error and changes nothing, so "f" is still locked.
    rules.unlockAllSong(nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Song Data is null"));
    EXPECT_FALSE(PlayerData::isSongUnlock("f"));
    // Left empty on purpose: the songs that get opened are the fixture's, so the catalogue only
    // has to be present.
    SongData data;
    rules.unlockAllSong(&data);
    for (const auto& s : songs) EXPECT_TRUE(PlayerData::isSongUnlock(s->id)) << s->id;
    EXPECT_EQ(rules.noticeIndex, kNoNoticeRow);
}

}  // namespace
