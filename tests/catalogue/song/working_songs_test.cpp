// Song lookups in the level catalogue's working list.
#include "catalogue/working_songs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/player_keys.h"
#include "engine/store/settings.h"

namespace {

// Both the list source and the settings are global, so they are reset after each test.
class WorkingSongsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SetSettings(nullptr); }
    void TearDown() override {
        WorkingSongs::SetSource(nullptr);
        eng::SetSettings(nullptr);
    }
    // Installs songs with these ids as the working list; "id*" marks the song unlocked.
    void UseSongs(const std::vector<std::string>& ids) {
        songs.clear();
        for (std::string id : ids) {
            // The empty check comes first because back() on an empty string is undefined.
            bool unlocked = !id.empty() && id.back() == '*';
            if (unlocked) id.pop_back();
            auto s = std::make_shared<Song>();
            s->id = id;
            songs.push_back(s);
            if (unlocked) player_keys::kUnlockSong(id).Set(1);
        }
        // The source hands out a pointer to this fixture's own list, so TearDown must remove it
        // before the fixture is destroyed.
        WorkingSongs::SetSource([this] { return &songs; });
    }
    SongList songs;
};

// The result is the index of the first locked song minus one, but not below 0. With a*, b*, c*, d
// the first locked index is 3, which gives 2. An empty list or one without locked songs gives 0.
TEST_F(WorkingSongsTest, FirstSongLockIsThePositionBeforeTheFirstLockedSong) {
    struct Case {
        std::vector<std::string> songs;
        int expected;
    };
    const Case cases[] = {
        {{"a", "b*", "c*"}, 0},        // the first is locked
        {{"a*", "b*", "c*"}, 0},       // none is locked
        {{"a*", "b*", "c"}, 1},
        {{"a*", "b", "c*"}, 0},
        {{"a*", "b*", "c*", "d"}, 2},
        {{}, 0},
    };
    for (const Case& c : cases) {
        // The cases reuse the same ids, so an unlock stored by an earlier case would otherwise
        // carry over.
        eng::Settings().DeleteAll();
        UseSongs(c.songs);
        SCOPED_TRACE(testing::PrintToString(c.songs));
        EXPECT_EQ(WorkingSongs::getFirstSongLock(), c.expected);
    }
}

TEST_F(WorkingSongsTest, SongLookupsUseTheWorkingList) {
    EXPECT_EQ(WorkingSongs::getSongByID("a"), nullptr) << "no list installed";
    // "b" stands at 1 and 3. Lookups stop at the first, so the song before "b" is "a", not "c".
    UseSongs({"a", "b", "c", "b"});
    EXPECT_EQ(WorkingSongs::getSongByID("b"), songs[1]) << "the first match";
    EXPECT_EQ(WorkingSongs::getSongByID("zz"), nullptr);
    EXPECT_EQ(WorkingSongs::getPreviousSong("a"), nullptr) << "the first song";
    EXPECT_EQ(WorkingSongs::getPreviousSong("c"), songs[1]);
    EXPECT_EQ(WorkingSongs::getPreviousSong("b"), songs[0]);
    EXPECT_EQ(WorkingSongs::getPreviousSong("zz"), nullptr);
}

}  // namespace
