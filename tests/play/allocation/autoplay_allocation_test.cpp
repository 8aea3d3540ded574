// Autoplay of the densest built-in chart takes nothing from the heap between its first note
// and its last: notes come from pools grown before, and hits reuse what they animate with.
#include <gtest/gtest.h>

#include <algorithm>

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
    const long long before = test_support::HeapAllocations();
    long long worstFrame = 0, last = before;
    int frames = 0;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            const long long now = test_support::HeapAllocations();
            worstFrame = std::max(worstFrame, now - last);
            last = now;
            ++frames;
            return gc.passedCount() >= notes;
        },
        20000));
    EXPECT_EQ(test_support::HeapAllocations() - before, 0)
        << "over " << frames << " frames and " << notes << " notes; at most " << worstFrame
        << " in one frame";
    EXPECT_EQ(gc.missCount(), 0);
}

}  // namespace
