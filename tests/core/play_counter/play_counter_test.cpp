// Play counters: start at 0, raise by one with an immediate save, stop at INT_MAX, and keep
// their values across a reopen of the stored settings.
#include "core/play_counter.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/store/settings.h"
#include "support/recording_settings.h"
#include "support/scratch_folder.h"

namespace {

TEST(PlayCounter, FreshCountsAreZeroAndEachRaiseAddsOneAndWrites) {
    auto& store = test_support::InstallRecordingSettings();
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), 0);
    EXPECT_EQ(PlayCounter::GetPlaySongCount(), 0);
    PlayCounter::IncreasePlaySongCount();
    PlayCounter::IncreasePlaySongCount();
    PlayCounter::IncreasePlaySongCount();
    PlayCounter::IncreasePlayGameCount();
    EXPECT_EQ(PlayCounter::GetPlaySongCount(), 3);
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), 1);
    // The log holds one key=value text per raise, in call order, with the value after the raise.
    // The reads above add nothing to it, and a raise that delayed its write or wrote twice would
    // change the list.
    EXPECT_EQ(store.writes, (std::vector<std::string>{
                                "number_time_play_song=1", "number_time_play_song=2",
                                "number_time_play_song=3", "number_time_play_game=1"}));
    // The installed settings are shared by the process, so the test takes its own out before
    // another one runs.
    eng::SetSettings(nullptr);
}

TEST(PlayCounter, RaisesStopAtIntMax) {
    test_support::InstallRecordingSettings();
    PlayCounter::SetPlayGameCount(INT_MAX - 1);
    PlayCounter::SetPlaySongCount(INT_MAX);
    // The first raise goes from INT_MAX - 1 to INT_MAX and the second has to stay there, since a
    // plain + 1 would overflow a signed int, which is undefined.
    PlayCounter::IncreasePlayGameCount();
    PlayCounter::IncreasePlayGameCount();
    PlayCounter::IncreasePlaySongCount();
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), INT_MAX);
    EXPECT_EQ(PlayCounter::GetPlaySongCount(), INT_MAX);
    eng::SetSettings(nullptr);
}

TEST(PlayCounter, CountsSurviveAReopenOfTheStore) {
    test_support::ScratchFolder folder;
    eng::SetSettings(eng::SqliteSettings::Open(folder / "settings.db"));
    PlayCounter::SetPlayGameCount(41);
    PlayCounter::IncreasePlayGameCount();
    PlayCounter::IncreasePlaySongCount();
    eng::SetSettings(nullptr);
    // Reading 0 with the file's store gone shows that the 42 below (41 set, plus one raise) comes
    // from the reopened file and not from a value held in memory.
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), 0);

    eng::SetSettings(eng::SqliteSettings::Open(folder / "settings.db"));
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), 42);
    EXPECT_EQ(PlayCounter::GetPlaySongCount(), 1);
    eng::SetSettings(nullptr);
}

}  // namespace
