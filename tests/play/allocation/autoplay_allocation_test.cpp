// Autoplay of the densest built-in chart takes nothing from the heap between its first note
// and its last: notes and bursts come from pools grown before, and hits animate with plain
// state. Counted with a counting operator new (a count, not a timing).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/counting_new.h"
#include "support/play_fixture.h"

namespace {

TEST(PlayAllocations, AutoplayOfTheDensestChartAllocatesNothingFromTheFirstNoteToTheLast) {
    play_test::PlaySession s({.songId = "dex-orion_gravity-well", .difficulty = DifficultMode::hard});
    ASSERT_TRUE(s.ok());
    GameController& gc = s.gc();
    const int notes = s.clock().levelData().numNote;
    ASSERT_GT(notes, 150);
    ASSERT_TRUE(s.RunUntil([&] { return gc.spawnedCount > 0; }, 20000));
    long long worstFrame = 0, last = 0;
    int frames = 0;
    // Made before counting: the test's own callback is no allocation of the play's.
    const std::function<bool()> playedOut = [&] {
        const long long now = test_support::HeapAllocations();
        worstFrame = std::max(worstFrame, now - last);
        last = now;
        ++frames;
        return gc.field().shared.passedCount >= notes;
    };
    const long long before = test_support::HeapAllocations();
    last = before;
    ASSERT_TRUE(s.RunUntil(playedOut, 20000));
    EXPECT_EQ(test_support::HeapAllocations() - before, 0)
        << "over " << frames << " frames and " << notes << " notes; at most " << worstFrame
        << " in one frame";
    EXPECT_EQ(gc.judge().missCount, 0);
    // Every player note hit PERFECT, so every hit's effects ran.
    EXPECT_GT(gc.judge().judgedCount, notes / 3);
    EXPECT_EQ(gc.judge().perfectCount, gc.judge().judgedCount);
}

}  // namespace
