// The note cursor: groups in chart order, at most one per call, when the chart time reaches
// them; the bonus bursts and their budget; the replay of the cursor for a revival.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/log.h"
#include "song_clock_fixture.h"

namespace song_clock_test {
namespace {

using NoteCursorTest = SongClockTest;

TEST_F(NoteCursorTest, GroupsComeInChartOrderOnePerCallWhenTheirTimeComes) {
    // Segment 0: a pair at 2.0 s, then a group at 1.0 s that must wait for it; segment 1: 3.0 s.
    Init(ChartText(120, 4, {{{2.0f, 2.0f}, {1.0f}}, {{3.0f}}}));
    const ChartData& chart = clock_->levelData();
    // These point into the clock's own chart. They stay valid through resetData, which clears the
    // flags in place, so the last check can compare with first again.
    const NoteGroup* first = &chart.segments[0].notes[0];
    const NoteGroup* early = &chart.segments[0].notes[1];
    const NoteGroup* last = &chart.segments[1].notes[0];

    EXPECT_EQ(clock_->getNextNotes(false, 1.5f), nullptr) << "1.0 s waits for the 2.0 s pair";
    EXPECT_EQ(clock_->getNextNotes(false, 1.99f), nullptr);
    const NoteGroup* g = clock_->getNextNotes(false, 2.0f);
    ASSERT_EQ(g, first) << "the chart's own sections are handed out";
    EXPECT_EQ(g->size(), 2u);
    EXPECT_TRUE(chart.segments[0].notes[0][0].notes[0].isTaken);
    // The 1.0 s group has been overdue since before the pair was due, yet it takes a call of its
    // own.
    EXPECT_EQ(clock_->getNextNotes(false, 2.0f), early) << "the next call, not the same one";
    EXPECT_EQ(clock_->getNextNotes(false, 2.5f), nullptr);
    EXPECT_EQ(clock_->getNextNotes(false, 3.0f), last);
    // Once the last group is taken the cursor stays at the end, however far the time goes.
    for (float t : {3.0f, 100.0f, 1e9f}) EXPECT_EQ(clock_->getNextNotes(false, t), nullptr);

    // The test cursor walks the same chart on its own flags.
    EXPECT_EQ(clock_->GetNextNoteByDataForTest(100.0f), first);
    EXPECT_EQ(clock_->GetNextNoteByDataForTest(100.0f), early);
    // The two steps of the test cursor leave the chart cursor at its end.
    EXPECT_EQ(clock_->getNextNotes(false, 100.0f), nullptr);

    // Clears both sets of taken flags and puts the chart cursor back on the first group.
    clock_->resetData();
    EXPECT_FALSE(chart.segments[0].notes[0][0].notes[0].isTaken);
    EXPECT_FALSE(chart.segments[0].notes[0][0].notes[0].isTakenForTest);
    EXPECT_EQ(clock_->getNextNotes(false, 2.0f), first);
}

TEST_F(NoteCursorTest, EmptySegmentsAndGroupsAreSteppedOver) {
    // Three kinds of emptiness: a segment with no groups, a group with no sections, and sections
    // with no records. The first two are stepped over; the third still has a start time and counts
    // as a group.
    const std::string chart = R"({"bpm": 120, "num_note": 3, "track_1": [
        {"notes": []},
        {"notes": [[], [{"start_time": 0.5, "notes": []}, {"start_time": 0.5, "notes": []}]]},
        {"notes": []},
        {"notes": [[{"start_time": 1.0, "notes": [{"note_id": 1}]}]]},
        {"notes": [[]]}
    ]})";
    Init(chart);
    // One call has to get past the empty segment and the empty group to reach this one.
    const NoteGroup* a = clock_->getNextNotes(false, 0.5f);
    ASSERT_NE(a, nullptr) << "a group whose first section has no records is still handed out";
    EXPECT_EQ(a->size(), 2u);
    EXPECT_EQ(clock_->getNextNotes(false, 0.9f), nullptr);
    const NoteGroup* b = clock_->getNextNotes(false, 1.0f);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ((*b)[0].start_time, 1.0f);
    // The trailing empty group is not handed out; the chart simply ends.
    EXPECT_EQ(clock_->getNextNotes(false, 50.0f), nullptr);
}

TEST_F(NoteCursorTest, ABrokenChartHandsOutNothing) {
    Init("{\"bpm\": 120, \"track_1\": {\"not\": \"a list\"}}");
    EXPECT_EQ(clock_->getNextNotes(false, 10.0f), nullptr);
    EXPECT_EQ(clock_->resetDataForRevival(10.0f), 0);
}

struct BudgetCase {
    int numNote;
    int budget;
};

// The budget is rounded down: 100 * 3 / 8 = 37.5 gives 37, 3 gives 1.125 and so 1, and 2 gives
// 0.75 and so 0. A negative note count gives 0 as well.
TEST_F(NoteCursorTest, TheBonusBudgetIsThreeEighthsOfTheNotesAndEachBurstUsesOne) {
    for (const BudgetCase& c : {BudgetCase{100, 37}, {3, 1}, {2, 0}, {0, 0}, {-5, 0}}) {
        SCOPED_TRACE(c.numNote);
        Init(ChartText(120, c.numNote, {{{0.0f}}}));
        EXPECT_EQ(clock_->maxNoteBonus(), c.budget);
        // Far ahead of the bonus time, every call is a burst until the budget is spent.
        for (int i = 0; i < c.budget; ++i) ASSERT_NE(clock_->getNextNotes(true, 1000.0f), nullptr);
        EXPECT_EQ(clock_->getNextNotes(true, 1000.0f), nullptr);
        // Each burst moves the bonus time on by 0.16 s whatever time the caller passes, so 37
        // bursts end at 5.92 s. Init must put it back to 0, or the cases would add up.
        EXPECT_NEAR(clock_->nextBonusTime(), c.budget * 0.16f, 1e-4f);
    }
}

TEST_F(NoteCursorTest, ABonusBurstIsTwoToFourFreshSectionsOneNoteSizeApart) {
    Init(ChartText(120, 100, {{{0.0f}}}));
    clock_->noteSpeed = 10.0f;  // a note of size 1.6 scrolls its size in 0.16 s
    EXPECT_EQ(clock_->getNextNotesBonusTime(-0.01f), nullptr) << "not before the bonus time";
    const NoteGroup* burst = clock_->getNextNotesBonusTime(0.0f);
    ASSERT_NE(burst, nullptr);
    EXPECT_GE(burst->size(), 2u);
    EXPECT_LE(burst->size(), 4u);
    for (const ChartSection& s : *burst) {
        EXPECT_FLOAT_EQ(s.speed, 1.0f);
        // Length is the time the note takes to scroll its own size: 1.6 / 10 = 0.16 s.
        EXPECT_FLOAT_EQ(s.length, 0.16f);
        EXPECT_FLOAT_EQ(s.size_y, 1.6f);
        EXPECT_FLOAT_EQ(s.start_time, 0.0f);
        EXPECT_TRUE(s.extra_notes.empty());
        ASSERT_EQ(s.notes.size(), 1u);
        EXPECT_EQ(s.notes[0].noteId, -1);
        EXPECT_FLOAT_EQ(s.notes[0].vol, 1.0f);
        EXPECT_FLOAT_EQ(s.notes[0].length, 240.0f);
    }
    // The first burst moved the bonus time to 0.16 s, so 0.1 s is too early and 0.16 s is just
    // enough.
    EXPECT_EQ(clock_->getNextNotesBonusTime(0.1f), nullptr);
    EXPECT_NE(clock_->getNextNotesBonusTime(0.16f), nullptr);
    // Refused calls spend nothing: of the four so far, two gave a burst.
    EXPECT_EQ(clock_->currentNoteBonus(), 2);
    EXPECT_EQ(clock_->getNextNotes(false, 0.0f), &clock_->levelData().segments[0].notes[0])
        << "bursts leave the chart cursor where it was";

    std::vector<size_t> sizes;
    // With the two bursts above, 35 more use up the budget of 37 exactly. One more call would
    // return null, and the size is read without a check.
    for (int i = 0; i < 35; ++i) sizes.push_back(clock_->getNextNotesBonusTime(1000.0f)->size());
    for (size_t n : {2u, 3u, 4u})
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), n), sizes.end()) << n;
}

TEST_F(NoteCursorTest, WithoutANoteSpeedNoBurstIsHandedOut) {
    Init(ChartText(120, 100, {{{0.0f}}}));
    clock_->noteSpeed = 0.0f;
    // The bonus time has been reached and the budget is unspent, but at speed 0 the scroll time
    // 1.6 / 0 has no usable value. The call is refused and no burst is counted.
    EXPECT_EQ(clock_->getNextNotesBonusTime(5.0f), nullptr);
    EXPECT_EQ(clock_->currentNoteBonus(), 0);
}

TEST_F(NoteCursorTest, ARevivalReplaysTheCursorUpToItsTimeWithoutFrames) {
    // No frame has run, so the last frame time is 0: the replay must still move on.
    ASSERT_EQ(eng::Time::deltaTime(), 0.0f);
    const std::string chart = ChartText(120, 6, {{{0.0f, 0.0f}, {0.0f}, {0.9f, 0.9f}}, {{5.0f}}});

    Init(chart);
    // The replay starts from the beginning of the chart and returns the notes it passed; the first
    // group holds two. The second group is also due at 0 but needs another step, so it is the next
    // one handed out.
    EXPECT_EQ(clock_->resetDataForRevival(0.0f), 2) << "one step at 0: the first group only";
    EXPECT_TRUE(clock_->CanStartGame());
    EXPECT_EQ(clock_->getNextNotes(false, 0.0f), &clock_->levelData().segments[0].notes[1]);

    // Counts from the start again, not from where the cursor stood: 2 + 1 + 2 = 5.
    EXPECT_EQ(clock_->resetDataForRevival(1.0f), 5);
    EXPECT_EQ(clock_->getNextNotes(false, 4.9f), nullptr);
    EXPECT_EQ(clock_->getNextNotes(false, 5.0f), &clock_->levelData().segments[1].notes[0]);

    // The replay has to stop when the chart runs out; stepping all the way to 1e9 s would take far
    // too long.
    EXPECT_EQ(clock_->resetDataForRevival(1e9f), 6) << "a far time ends with the chart";
    EXPECT_EQ(clock_->getNextNotes(false, 1e9f), nullptr);
}

}  // namespace
}  // namespace song_clock_test
