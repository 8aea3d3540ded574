// Chart groups to notes: sides, visibility, ids and lanes, heights, long and short notes, the
// note-count cap, every due group spawned in its frame, and the links between notes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/base/log.h"
#include "support/play_fixture.h"

namespace {

using play_test::ChartText;
using play_test::Entry;
using play_test::PlaySession;
using play_test::PlaySetup;

constexpr const char* kSong = "nova-reyes_first-light";  // speed multiple 1 at normal

// The entries' fields, as the tests below use them: time, note id, must-hit, length in seconds,
// whether the entry joins the group before it, and whether it lacks note records. A numNote of -1
// sets no cap of its own, so the whole chart can spawn.
PlaySetup Stage(const std::vector<Entry>& entries, const char* song = kSong, int numNote = -1) {
    return {.songId = song,
            .testMode = false,
            .timeMoving = 1.25f,
            .stageChart = ChartText(entries, 120, numNote),
            .stageClipSeconds = 60.0f};
}

// Runs until `count` notes have been spawned.
bool SpawnUntil(PlaySession& s, int count, int maxFrames = 2000) {
    // At least count, not exactly: several notes can spawn in one frame, so the number may jump
    // from 0 to 3 and never be 1.
    return s.RunUntil([&] { return s.gc().spawnedCount >= count; }, maxFrames);
}

// Looks a note up by its id, because the objects are pooled and the same pointer can carry another
// note later. Returns null for a note that has not spawned yet or has already left play.
BoxBase* Note(PlaySession& s, int boxID) {
    for (BoxBase* b : s.Notes())
        if (b->rules.boxID == boxID) return b;
    return nullptr;
}

TEST(Sides, MustHitSwapAndDataSwapEachFlipTheSide) {
    struct Case {
        // The side is the exclusive or of the three flags, and the table holds all eight
        // combinations. With all three set, the two swaps cancel out and a must-hit note is the
        // player's again.
        bool mustHit, swapCharacter, dataSwap, isPlayer;
    };
    for (const Case c : {Case{true, false, false, true},
                         {false, false, false, false},
                         {true, true, false, false},
                         {false, true, false, true},
                         {true, false, true, false},
                         {false, false, true, true},
                         {true, true, true, true},
                         {false, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.mustHit << c.swapCharacter << c.dataSwap);
        PlaySession s(Stage({{1.0f, 1, c.mustHit}}));
        // Both swaps are set before the first frame, since the note gets its side when it spawns.
        s.levels().isSwapCharacter = c.swapCharacter;
        s.gc().isDataSwap = c.dataSwap;
        ASSERT_TRUE(SpawnUntil(s, 1));
        EXPECT_EQ(Note(s, 1)->rules.isOpponent, !c.isPlayer);
    }
}

TEST(Visibility, AnOpponentNoteShowsOnlyAfterAGapTheSettingAndOutsideTheTutorial) {
    struct Case {
        float opponentAt;
        int displaySetting;
        const char* song;
        int inTutorial;  // ISOPNINTU
        bool shown;
    };
    // In the tutorial its own switch decides, off until the first tap under its hand, whatever
    // the remote value.
    for (const Case c : {Case{5.5f, 1, kSong, 1, false},  // the gap must exceed 0.5 s
                         {5.51f, 1, kSong, 1, true},
                         {5.51f, 0, kSong, 1, false},
                         {5.51f, 1, "tutorial", 1, false},
                         {5.51f, 1, "tutorial", 0, false},
                         {5.51f, 1, kSong, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.opponentAt << " " << c.song << c.displaySetting);
        // The last player note ends at 5.0 s.
        PlaySession s(Stage({{4.0f, 0, true, 1.0f}, {c.opponentAt, 1, false}}, c.song));
        player_keys::kIsDisplayOpNote.Set(c.displaySetting);
        GameConstants::ISOPNINTU = c.inTutorial;
        ASSERT_TRUE(SpawnUntil(s, 2));
        EXPECT_TRUE(Note(s, 1)->rules.isShowNote);
        // The player's note starts at 4.0 s and lasts 1.0 s. The opponent's note has spawned by
        // now and must not have moved this value, from which the gap is measured: 5.5 s leaves
        // exactly 0.5 s, 5.51 s just over it.
        EXPECT_FLOAT_EQ(s.gc().lastPlayerNoteEnd, 5.0f);
        BoxBase* op = Note(s, 2);
        EXPECT_EQ(op->rules.isShowNote, c.shown);
        EXPECT_EQ(op->icon->enabled(), c.shown) << "a hidden note is not drawn";
        EXPECT_TRUE(op->gameObject().activeSelf()) << "but it is spawned and scrolls";
    }
}

TEST(IdsAndLanes, TheNoteIdGivesLaneAndAnimationAndBadIdsAreLogged) {
    struct Case {
        int noteId;
        bool mustHit;
        // The lane is the id's remainder by 4, so 6 gives lane 2, while the animation index keeps
        // the 6. An id of -1 falls back to 0 for both.
        int lane, animIndex;
        bool logged;
    };
    for (const Case c : {Case{6, false, 2, 6, false},
                         {6, true, 2, 6, true},
                         {-1, true, 0, 0, true},
                         {-1, false, 0, 0, true},
                         {3, true, 3, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.noteId << c.mustHit);
        // Made before the session, so that messages from loading the chart are caught as well as
        // those from spawning.
        eng::LogCapture log;
        PlaySession s(Stage({{1.0f, c.noteId, c.mustHit}}));
        ASSERT_TRUE(SpawnUntil(s, 1));
        BoxBase* b = Note(s, 1);
        EXPECT_EQ(b->rules.lane, c.lane);
        EXPECT_EQ(b->rules.animIndex, c.animIndex);
        EXPECT_EQ(b->transform().localPosition().x, s.gc().defaulBoxPos[c.lane]->transform().localPosition().x);
        // Id 6 is accepted for the opponent and logged for the player, yet lane and animation come
        // out the same: the message does not stop the note.
        EXPECT_EQ(log.Contains(eng::LogLevel::Error, "Anim index error " + std::to_string(c.noteId)),
                  c.logged);
    }
}

TEST(IdsAndLanes, IdsCountUpInSpawnOrderAndTheStageMappingApplies) {
    PlaySession s(Stage({{1.0f, 0}, {1.5f, 1}, {2.0f, 2}}));
    // Two items match id 1, one giving lane 3 and the other lane 0, to show which of them wins.
    // Ids 0 and 2 have no item and keep their own lanes.
    s.gc().mapData->noteMappingData = NoteMappingData{{{1, 3}, {1, 0}}};
    ASSERT_TRUE(SpawnUntil(s, 3));
    EXPECT_EQ(Note(s, 1)->rules.lane, 0);
    EXPECT_EQ(Note(s, 2)->rules.lane, 3) << "the first matching item";
    EXPECT_EQ(Note(s, 3)->rules.lane, 2);
    EXPECT_EQ(Note(s, 1)->transform().localPosition().z, 0.0f) << "the first note keeps the lane's depth";
    EXPECT_EQ(Note(s, 2)->transform().localPosition().z, 1.0f);
}

TEST(Heights, EachNoteOfAGroupStandsWhereItsOwnTimePutsIt) {
    // All three entries form one group, so they spawn together although the last is due 0.3 s
    // after the others. At a speed of 8 units a second it must stand 2.4 units higher; placing the
    // group by its first time would put it level with them.
    PlaySession s(Stage({{2.0f, 0}, {2.0f, 1, true, 0.0f, true}, {2.3f, 2, true, 0.0f, true}}));
    ASSERT_TRUE(SpawnUntil(s, 3));
    const float y = Note(s, 1)->Y();
    EXPECT_EQ(Note(s, 2)->Y(), y);
    EXPECT_NEAR(Note(s, 3)->Y(), y + s.gc().boxSpeed() * 0.3f, 1e-3f) << "0.3 s later, higher up";
}

TEST(Heights, ANoteIsPlacedByItsTimeThePlayOffsetsAndTheStoredDelay) {
    struct Case {
        float storedMs;
        float delay;  // seconds
    };
    // The stored value is in milliseconds, so 50 becomes 0.05 s and lifts the note by 0.4 units at
    // speed 8. The huge last value shows the upper limit: it counts as 5 s.
    for (const Case c : {Case{0.0f, 0.0f}, {50.0f, 0.05f}, {-50.0f, -0.05f}, {1.0e30f, 5.0f}}) {
        SCOPED_TRACE(c.storedMs);
        PlaySetup setup = Stage({{1.0f, 0}});
        setup.noteDelayMs = c.storedMs;
        PlaySession s(setup);
        ASSERT_TRUE(SpawnUntil(s, 1));
        GameController& gc = s.gc();
        const float anchor = gc.defaulBoxPos[0]->transform().position().y;
        const float offsets = GameConstants::DTPMUSIC + GameConstants::DTCDEF + c.delay;
        // SpawnUntil stops in the frame of the spawn, so chartTime is still the time the note was
        // placed with. The bracket is the time left until the note is due, which times the speed
        // gives its height above the anchor.
        EXPECT_NEAR(Note(s, 1)->Y(), anchor + gc.boxSpeed() * (1.0f + offsets - gc.chartTime), 1e-3f);
    }
}

TEST(LongAndShort, ADrawnLengthOf2Point8IsLong) {
    struct Case {
        float length;  // seconds
        bool isLong;
        float sizeY;
    };
    // The drawn length is the time multiplied by the speed. 0.1 s gives 0.8 and is raised to 1.6;
    // 0.34 s gives 2.72 and stays short; 2.8 / 8 = 0.35 s gives exactly 2.8, which already counts
    // as long.
    for (const Case c : {Case{0.0f, false, 1.6f},
                         {0.1f, false, 1.6f},  // 0.8 world units: at least DBSIZE
                         {2.8f / 8.0f, true, 2.8f},
                         {0.34f, false, 2.72f},
                         {0.8f, true, 6.4f}}) {
        SCOPED_TRACE(c.length);
        PlaySession s(Stage({{1.0f, 0, true, c.length}}));
        // The seconds in the table are worked out for this speed; with another one the cases would
        // no longer sit on either side of the limit.
        ASSERT_EQ(s.gc().boxSpeed(), 8.0f);
        ASSERT_TRUE(SpawnUntil(s, 1));
        BoxBase* b = Note(s, 1);
        EXPECT_EQ(b->fromLongPool(), c.isLong);
        EXPECT_EQ(b->rules.IsLongNote(), c.isLong);
        EXPECT_FLOAT_EQ(b->rules.sizeY, c.sizeY);
        if (c.isLong) {
            EXPECT_EQ(b->lineObj->transform().localScale(), (eng::Vec3{1.0f, c.sizeY, 0.0f}));
            // The line is stretched by sizeY and its end scaled by the negative inverse. The two
            // multiplied give -1 for any length, so the stretch does not carry over to the end.
            EXPECT_FLOAT_EQ(b->lineEnd->transform().localScale().y, -1.0f / c.sizeY);
        } else {
            // A short note is drawn as a 1.6 square whatever its sizeY, also for the 0.34 s case,
            // where sizeY is 2.72.
            EXPECT_EQ(b->transform().localScale(), (eng::Vec3{1.6f, 1.6f, 0.0f}));
        }
    }
}

TEST(Groups, EveryGroupDueSpawnsInItsFrameAndNoMoreThanTheChartsNoteCount) {
    // Four groups with a cap of 3. The fourth is due only 0.01 s after the others, so without the
    // cap it would follow almost at once.
    PlaySession s(Stage({{1.0f, 0}, {1.0f, 1}, {1.0f, 2}, {1.01f, 3}}, kSong, 3));
    GameController& gc = s.gc();
    ASSERT_TRUE(SpawnUntil(s, 1));
    EXPECT_EQ(gc.spawnedCount, 3) << "three groups due in one frame all spawn in it";
    // The last note is the last one the cap lets through, not the last entry of the chart.
    EXPECT_TRUE(Note(s, 3)->rules.isLastBox);
    EXPECT_NEAR(Note(s, 1)->Y(), Note(s, 2)->Y(), 1e-3f);
    EXPECT_NEAR(Note(s, 2)->Y(), Note(s, 3)->Y(), 1e-3f);
    // Two more seconds, long past the time at which the fourth group would have spawned.
    s.Frames(120);
    EXPECT_EQ(gc.spawnedCount, 3) << "the fourth group is never taken";
}

TEST(Groups, OnAChartWithAChordEvery15MsEveryNoteCrossesTheLineWithinAFrameOfItsTime) {
    // Opponent chords (they play themselves, so nothing ends the play) for 18 s: more groups
    // fall due than there are frames, long enough for one group a frame to fall behind by
    // more than a note's travel time.
    std::vector<Entry> entries;
    // 1200 chords of three notes make 3600 notes. A chord comes every 15 ms and a frame lasts
    // about 16.7 ms, so one group a frame would need 20 s for 18 s of chart. It would end up 2 s
    // behind, more than the 1.25 s a note travels.
    for (int chord = 0; chord < 1200; ++chord)
        for (int lane = 0; lane < 3; ++lane)
            entries.push_back({1.0f + 0.015f * static_cast<float>(chord), lane, false, 0.0f, lane > 0});
    PlaySession s(Stage(entries));
    GameController& gc = s.gc();
    const auto sections = s.ChartSections();
    ASSERT_EQ(sections.size(), entries.size());
    const float offset = GameConstants::DTPMUSIC + GameConstants::DTCDEF;
    std::map<int, float> crossedAt;  // boxID -> song position in the frame it crossed
    ASSERT_TRUE(s.RunUntil(
        [&] {
            // Only the first frame at or below the line is kept for a note. The check has to run
            // in each frame, because a note that leaves the screen drops out of Notes().
            for (BoxBase* box : s.Notes())
                if (!crossedAt.count(box->rules.boxID) && box->Y() <= gc.JudgeLineY())
                    crossedAt[box->rules.boxID] = s.SongPosition();
            return crossedAt.size() == sections.size();
        },
        4000));
    // Counted instead of checked one by one, so a failure prints one number and not thousands of
    // lines.
    int late = 0;
    for (const auto& [id, position] : crossedAt) {
        // Ids count from 1 in spawn order, which here is the chart's order, so note 1 belongs to
        // section 0.
        const float due = sections[static_cast<size_t>(id - 1)]->start_time + offset;
        late += std::fabs(position - due) > play_test::kDt + 1e-3f ? 1 : 0;
    }
    EXPECT_EQ(late, 0) << "of " << crossedAt.size() << " notes";
}

TEST(Groups, AnEntryWithoutNoteRecordsSpawnsWithALogLine) {
    eng::LogCapture log;
    // The first entry has no note records. It still takes its place in the count, so the second
    // note brings spawnedCount to 2.
    PlaySession s(Stage({{1.0f, 0, true, 0.0f, false, true}, {2.0f, 1}}));
    ASSERT_TRUE(SpawnUntil(s, 2));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "has no note records"));
}

TEST(Links, NotesLinkToTheirNeighboursUntilTheObjectGoesBackToItsPool) {
    // The first note leaves the screen about 1.65 s into the song, the second (1.5 s) about
    // 2.15 s; the third (3.1 s) is spawned at 1.85 s.
    PlaySession s(Stage({{1.0f, 0}, {1.5f, 1}, {3.1f, 2}}));
    GameController& gc = s.gc();
    ASSERT_TRUE(SpawnUntil(s, 2));
    // Pointers to pooled objects: they stay usable after the note is gone, but then no longer
    // stand for the same note.
    BoxBase* first = Note(s, 1);
    BoxBase* second = Note(s, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->previousBox(), nullptr);
    EXPECT_EQ(first->nextBox(), second);
    EXPECT_EQ(second->previousBox(), first);
    EXPECT_EQ(second->nextBox(), nullptr);

    // The first note leaves the screen and its object carries the third note.
    ASSERT_TRUE(s.RunUntil([&] { return !first->gameObject().activeSelf(); }, 600));
    EXPECT_EQ(second->previousBox(), nullptr) << "pooled";
    ASSERT_TRUE(SpawnUntil(s, 3));
    ASSERT_EQ(Note(s, 3), first) << "the pool hands the object out again";
    // A bare pointer kept from the first note would now lead to the third, and the second note
    // would have a later note as its predecessor. The link must therefore end with the note, not
    // with the object.
    EXPECT_EQ(second->previousBox(), nullptr) << "reused for another note";
    EXPECT_EQ(first->previousBox(), second);
    EXPECT_EQ(second->nextBox(), first);

    gc.ResetNotes(false);
    EXPECT_EQ(first->previousBox(), nullptr);
    EXPECT_EQ(second->nextBox(), nullptr);
    EXPECT_TRUE(s.Notes().empty());
    // Three notes were spawned but the first and the third shared an object, so the reset gives
    // back two.
    EXPECT_EQ(gc.boxSquarePool.freeObjects().size(), 2u);
    EXPECT_EQ(gc.spawnedCount, 0);
    EXPECT_EQ(gc.boxsContainer->transform().localPosition(), (eng::Vec3{0, 0, 0}));
}

// Pools are made before the first note for the notes and bursts that can be in play at once:
// only groups that num_note lets spawn count, so a huge chart with a small cap makes few.
TEST(Pools, HoldWhatCanBeInPlayAtOnceNotTheWholeChart) {
    // The entries share a start time but do not join each other, so they are 300 separate groups
    // and the cap can cut between them.
    const auto pileAt = [](float start) {
        return std::vector<Entry>(300, Entry{start, 1});  // 300 one-note groups at one time
    };
    std::vector<Entry> spread;
    // A note is in play from 1.25 s before its time until roughly 0.65 s after it. At half a
    // second apart that is about four notes at once, and the limit of 8 leaves some room.
    for (int i = 0; i < 300; ++i) spread.push_back({2.0f + 0.5f * static_cast<float>(i), i % 4});
    const struct {
        const char* name;
        std::vector<Entry> entries;
        int numNote;
        size_t notesAtMost, burstsAtMost;
    } cases[] = {
        {"a pile of which three may spawn", pileAt(2.0f), 3, 3, 3},
        {"a pile of which none may spawn", pileAt(2.0f), 0, 0, 0},
        {"a pile that all spawns", pileAt(2.0f), -1, 300, 300},
        {"notes half a second apart", spread, -1, 8, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySession s(Stage(c.entries, kSong, c.numNote));
        GameController& gc = s.gc();
        // The pools are made at the first spawn check, well before the first note.
        s.RunUntil([&] { return s.SongPosition() > 1.0f; }, 600);
        // Free and active objects together are the whole pool, so the figure does not depend on
        // how many notes are already out at this moment.
        const size_t notes = gc.boxSquarePool.freeObjects().size() +
                             gc.boxSquarePool.activeObjects().size();
        const size_t bursts = gc.touchEffectPool.freeObjects().size() +
                              gc.touchEffectPool.activeObjects().size();
        EXPECT_LE(notes, c.notesAtMost);
        EXPECT_LE(bursts, c.burstsAtMost);
        // The upper limits alone would also hold for pools that were never made. Where notes may
        // spawn, at least one object must therefore exist.
        if (c.numNote != 0) {
            EXPECT_GE(notes, 1u);
        }
    }
}

}  // namespace
