// The one-time song unlock set-up over stored stars and watched adverts: which songs it opens,
// when it counts as done, and when it tries again at the next start.
#include "catalogue/song_unlocks.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "engine/store/settings.h"
#include "support/recording_settings.h"

namespace {

struct Stored {
    int stars = 0;
    int adverts = 0;
    bool unlocked = false;
};

struct Scenario {
    const char* name;
    std::vector<std::string> songs;  // the catalogue's order
    std::map<std::string, Stored> stored;
    std::vector<std::string> unlockedAfter;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class SongUnlockSetUp : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        store_ = &test_support::InstallRecordingSettings();
    }
    void TearDown() override {
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }
    static SongData Catalogue(const std::vector<std::string>& ids) {
        SongData data;
        for (const std::string& id : ids) data.listSong.push_back(std::make_shared<Song>(id, "", id, "S", false, false, true, false));
        return data;
    }
    static void Store(const std::map<std::string, Stored>& stored) {
        for (const auto& [id, s] : stored) {
            if (s.stars) PlayerData::saveHighScoreStar(id, s.stars);
            if (s.adverts) PlayerData::setNumberAdsOfSong(id, s.adverts);
            if (s.unlocked) PlayerData::setSongStatus(id, 1);
        }
    }
    static std::vector<std::string> Unlocked(const SongData& data) {
        std::vector<std::string> ids;
        for (const auto& s : data.listSong)
            if (PlayerData::isSongUnlock(s->id)) ids.push_back(s->id);
        return ids;
    }
    test_support::RecordingSettings* store_ = nullptr;
};

TEST_P(SongUnlockSetUp, OpensExactlyTheSongsTheStoredProgressEarns) {
    const Scenario& c = GetParam();
    const SongData data = Catalogue(c.songs);
    Store(c.stored);
    EXPECT_EQ(InitSongUnlocks(&data, data.listSong), UnlockSetup::Done);
    EXPECT_EQ(Unlocked(data), c.unlockedAfter);
    EXPECT_EQ(player_keys::kSetupSongDataVersion.Get(), 16);
    // The set-up itself counts nothing and keeps no recent list.
    EXPECT_EQ(PlayerData::getTotalNumberSongUnlock(), 0);
    EXPECT_TRUE(PlayerData::getListLastSongsUnlock().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, SongUnlockSetUp,
    ::testing::Values(
        // Stars and adverts are all 0: every song needs at least 1 of either in the second pass.
        Scenario{"fresh_install", {"tutorial", "a", "b", "c"}, {}, {"tutorial"}},
        Scenario{"other_letter_case", {"TuToRiAl", "a"}, {}, {"TuToRiAl"}},
        Scenario{"previous_songs_stars", {"tutorial", "a", "b"}, {{"a", {.stars = 3}}}, {"tutorial", "a", "b"}},
        // b is opened by a's stars, not by a being open: c stays locked.
        Scenario{"no_cascade", {"a", "b", "c"}, {{"a", {.stars = 3}}}, {"a", "b"}},
        Scenario{"own_stars", {"tutorial", "a", "b"}, {{"b", {.stars = 3}}}, {"tutorial", "b"}},
        Scenario{"stars_below_three_open_nothing_first", {"tutorial", "a", "b"}, {{"a", {.stars = 2}}}, {"tutorial"}},
        // With nothing open yet one advert is enough; after one open song it takes three.
        Scenario{"advert_at_n0", {"a", "b"}, {{"b", {.adverts = 1}}}, {"b"}},
        Scenario{"advert_at_n1_not_enough", {"tutorial", "a"}, {{"a", {.adverts = 1}}}, {"tutorial"}},
        Scenario{"adverts_at_n1_enough", {"tutorial", "a"}, {{"a", {.adverts = 3}}}, {"tutorial", "a"}},
        // One star opens a song in the second pass only while nothing is open.
        Scenario{"a_star_at_n0", {"a", "b"}, {{"b", {.stars = 1}}}, {"b"}},
        Scenario{"already_open_counts", {"a", "b"}, {{"a", {.unlocked = true}}, {"b", {.adverts = 1}}}, {"a"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST_F(SongUnlockSetUp, ASongOpenedInTheFirstPassIsNotCountedAgainInTheSecond) {
    // One advert is enough while fewer than 3 songs are open. s (own stars) and c (s's stars)
    // make 2; counting s again would make 3 and leave b locked.
    GameConstants::ADS_UNLOCK_TABLE = {{{3, 1}, {99999, 3}, {99999, 3}}};
    const SongData data = Catalogue({"s", "c", "d", "b"});
    Store({{"s", {.stars = 3}}, {"b", {.adverts = 1}}});
    ASSERT_EQ(InitSongUnlocks(&data, data.listSong), UnlockSetup::Done);
    EXPECT_EQ(Unlocked(data), (std::vector<std::string>{"s", "c", "b"}));
}

TEST_F(SongUnlockSetUp, AStoredCurrentVersionSkipsEverything) {
    const SongData data = Catalogue({"tutorial", "a"});
    player_keys::kSetupSongDataVersion.Set(16);
    store_->writes.clear();
    EXPECT_EQ(InitSongUnlocks(&data, data.listSong), UnlockSetup::AlreadyDone);
    EXPECT_TRUE(store_->writes.empty());
    EXPECT_FALSE(PlayerData::isSongUnlock("tutorial"));
}

TEST_F(SongUnlockSetUp, ARaisedVersionRunsItOnceMoreOverStoredProgress) {
    const SongData data = Catalogue({"tutorial", "a"});
    player_keys::kSetupSongDataVersion.Set(15);
    PlayerData::saveHighScoreStar("a", 3);
    EXPECT_EQ(InitSongUnlocks(&data, data.listSong), UnlockSetup::Done);
    EXPECT_TRUE(PlayerData::isSongUnlock("a"));
}

TEST_F(SongUnlockSetUp, WithoutCatalogueOrSongsNothingIsStoredAndTheNextStartTriesAgain) {
    const SongData empty;
    EXPECT_EQ(InitSongUnlocks(nullptr, {}), UnlockSetup::NoCatalogue);
    EXPECT_EQ(InitSongUnlocks(&empty, empty.listSong), UnlockSetup::EmptyList);
    EXPECT_TRUE(store_->writes.empty());

    const SongData data = Catalogue({"tutorial", "a"});
    EXPECT_EQ(InitSongUnlocks(&data, data.listSong), UnlockSetup::Done);
    EXPECT_TRUE(PlayerData::isSongUnlock("tutorial"));
    EXPECT_EQ(InitSongUnlocks(&data, data.listSong), UnlockSetup::AlreadyDone);
}

}  // namespace
