/*
 * Drives a note's rules by hand: a test places the note, changes its y, and calls touch, hold,
 * release or Update itself. Results are read from the judge's tallies and the health in TestPlay,
 * from the event log in the order raised, and from the calls the note's drawing recorded. A touch
 * grades the note and raises a hit; a short note then ends at once, while a long one stays open
 * until it is fully held or released. Opponent notes play themselves from Update and leave score,
 * health and combo alone.
 */
#include "play/rules/note_rules.h"

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "play_fakes.h"

namespace {

constexpr float kTop = 5.0f;     // entry line
constexpr float kMiss = -9.0f;   // miss line, well below the judge line
constexpr float kLine = -2.9f;   // judge line (the default)

// The rules don't move the note: y belongs to the test, which changes it between calls and passes
// it in. It is the note's lower end, with the top one length above it. The default anim 7 shows up
// in the hit lines of the log.
struct Note {
    NoteRules rules;
    RecordingDrawing drawing;
    float y = 0.0f;

    Note(float length, float startY, bool opponent = false, int lane = 1, int anim = 7) : y(startY) {
        rules.initBox(1, 0, 1.0f, {0.8f, startY, 1.0f}, lane, anim, opponent, true);
        rules.setScaleBox(length);
    }
    void Frame(TestPlay& t, float topY = kTop, float missY = kMiss) {
        rules.Update(y, topY, missY, t.play, drawing);
    }
    // What touch handling does for a finger held on the note.
    void Hold(TestPlay& t) {
        // The held distance is how far y has sunk below the judge line, so it is negative while
        // the note is still above. The check on canTouchLong makes this a no-op for short,
        // untouched or ended notes.
        if (rules.canTouchLong) rules.longTouchedBox(t.play.lineY - y, y, t.play, drawing);
    }
};

bool Contains(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(NoteMiss, UntouchedPlayerNoteCostsItsLengthClass) {
    // The length class is also the damage, and each point costs two health: a 9.6 note is class 3
    // and leaves 15 - 6 = 9. The class changes somewhere between 2.7 and 6.4, and again between
    // 6.4 and 9.6.
    struct Case { float length; int damage; };
    for (Case c : {Case{1.6f, 1}, Case{2.7f, 1}, Case{6.4f, 2}, Case{9.6f, 3}, Case{16.0f, 3}}) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(NoteRules::calculateLength(c.length), c.damage);
        TestPlay t;
        t.judge.combo = 3;
        // Starting just above the miss line shows that the first frame reports nothing; the miss
        // comes only once y is below it.
        Note n(c.length, kMiss + 0.1f);
        n.Frame(t);
        EXPECT_EQ(t.judge.missCount, 0);
        n.y = kMiss - 0.1f;
        n.Frame(t);
        n.Frame(t);  // reported once
        EXPECT_EQ(t.judge.missCount, 1);
        EXPECT_EQ(t.health.health, 15 - 2 * c.damage);
        EXPECT_EQ(t.judge.combo, 0);
        EXPECT_EQ(t.feedback.log, std::vector<std::string>{"miss" + std::string(c.length >= 2.8f ? " long" : "") + " lane1 score0"});
        EXPECT_FALSE(n.rules.isTouched);
    }
}

TEST(NoteMiss, UntouchedOpponentNoteNeverCostsAMiss) {
    // A long frame carries the opponent's note past the miss line before it reached the judge
    // line in any frame: it still plays itself and the player loses nothing.
    TestPlay t;
    Note n(1.6f, kMiss - 0.5f, /*opponent=*/true);
    n.Frame(t);
    EXPECT_EQ(t.judge.missCount, 0);
    EXPECT_EQ(t.health.health, 15);
    EXPECT_TRUE(n.rules.isTouched);
    EXPECT_TRUE(Contains(t.feedback.log, "hit op lane1 anim7"));
}

TEST(NoteScore, ShortNoteByDifficultyGradeAndBoost) {
    const float slow = GameConstants::BOOST_SPEED_DOWN_RATE, fast = GameConstants::BOOST_SPEED_UP_RATE;
    // A short note scores rate x (grade bonus + difficulty + 1), cut to a whole number, where
    // difficulty adds 0 for easy, 1 for normal and 2 for hard. GOOD on normal is 2 + 1 + 1 = 4.
    // The PERFECT bonus uses the combo after the hit, so comboBefore 4 pays 5 + 2.
    struct Case { DifficultMode difficulty; float delta; int comboBefore; float rate; int score; };
    const Case cases[] = {
        {DifficultMode::normal, 1.5f, 0, 1.0f, 4},  // GOOD
        {DifficultMode::normal, 3.0f, 0, 1.0f, 3},  // COOL
        {DifficultMode::normal, 5.0f, 0, 1.0f, 2},  // BAD
        {DifficultMode::normal, 0.0f, 4, 1.0f, 9},  // PERFECT, combo 5 after the hit
        {DifficultMode::easy, 1.5f, 0, 1.0f, 3},
        {DifficultMode::hard, 1.5f, 0, 1.0f, 5},
        {DifficultMode::easy, -0.5f, 0, 1.0f, 4},   // PERFECT, combo 1
        {DifficultMode::normal, 1.5f, 0, slow, 3},  // 3.2 cut to 3
        {DifficultMode::normal, 1.5f, 0, fast, 8},
        {DifficultMode::normal, 1.5f, 0, slow * fast, 6},  // 6.4
        {DifficultMode::hard, 0.0f, 1, slow, 5},    // 0.8 x (4 + 2 + 1) = 5.6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << static_cast<int>(c.difficulty)
                                        << " delta " << c.delta << " rate " << c.rate);
        TestPlay t;
        t.play.difficulty = c.difficulty;
        t.play.boostSpeedRate = c.rate;
        t.judge.combo = c.comboBefore;
        // A score that doesn't start at 0 shows that the points are added to it rather than
        // replacing it.
        t.judge.score = 10;
        Note n(1.6f, kLine + c.delta);
        EXPECT_TRUE(n.rules.touchedBox(n.y, t.play, n.drawing));
        EXPECT_EQ(t.judge.score, 10 + c.score);
        // The hit itself gives one health whatever the grade, from 15 to 16.
        EXPECT_EQ(t.health.health, 16);
        EXPECT_TRUE(n.rules.isEnded);
        // An ended note refuses a second touch and pays nothing more.
        EXPECT_FALSE(n.rules.touchedBox(n.y, t.play, n.drawing));
        EXPECT_EQ(t.judge.score, 10 + c.score);
    }
}

TEST(NoteTouch, AShortNoteIsHitThenEndedWithItsScore) {
    TestPlay t;
    t.judge.combo = 1;
    Note n(1.6f, kLine + 0.3f, false, 2, 5);
    n.rules.touchedBox(n.y, t.play, n.drawing);
    // PERFECT with combo 2 after it: 2 + 2 bonus, normal difficulty 1, and 1.
    const std::vector<std::string> expected = {"hit lane2 anim5 PERFECT x2", "end lane2 score6"};
    EXPECT_EQ(t.feedback.log, expected);
    const NoteEvent& hit = t.feedback.events.front();
    EXPECT_EQ(hit.noteId, 1);
    // The distance keeps its sign: positive means the note was touched above the line. The
    // subtraction of floats rounds, hence the tolerance.
    EXPECT_NEAR(hit.distance, 0.3f, 1e-5f);
    EXPECT_EQ(hit.position, (eng::Vec3{0.8f, kLine + 0.3f, 1.0f}));
    EXPECT_EQ(t.judge.judgedCount, 1) << "counted when judged";
    EXPECT_EQ(n.drawing.log.front(), "head off");
    EXPECT_EQ(n.rules.hitState, HitState::PERFECT);
    EXPECT_FLOAT_EQ(n.rules.startTouchPositionY, kLine + 0.3f);
}

TEST(NoteHold, FullyHeldLongNoteScoresItsLengthWhateverTheFrameStep) {
    // Steps from well under to over the note's length must give the same result. With 7.0 the note
    // goes from 0.5 above the line to 6.5 below it in one frame, and the held distance is still
    // capped at 6.4.
    for (float step : {0.1f, 0.13f, 0.5f, 1.0f, 3.0f, 7.0f}) {
        SCOPED_TRACE(step);
        TestPlay t;
        Note n(6.4f, kLine + 0.5f);
        n.rules.touchedBox(n.y, t.play, n.drawing);  // PERFECT, combo 1: bonus 3
        EXPECT_TRUE(n.rules.canTouchLong);
        EXPECT_EQ(t.health.health, 16);
        // The slowest step needs about 69 frames to cover 0.5 + 6.4 units, so the bound of 100
        // only stops a note that would never end.
        for (int i = 0; i < 100 && !n.rules.isEnded; ++i) {
            n.y -= step;
            n.Hold(t);
            n.Frame(t);
        }
        ASSERT_TRUE(n.rules.isEnded);
        EXPECT_FLOAT_EQ(n.rules.heldDistance, 6.4f);
        // Hold part 4, PERFECT bonus 1 + 2, and 1. Unlike a short note, a long one gets nothing
        // for difficulty; on normal that would have made 9.
        EXPECT_EQ(t.judge.score, 4 + 3 + 1);
        EXPECT_EQ(t.health.health, 17);  // class 2 - 1
        // The body still to be held is what remains above the line, never less than 0 when the
        // last step overshoots.
        EXPECT_FLOAT_EQ(n.drawing.lastHeldLength, std::max(0.0f, 6.4f - (kLine - n.y)));
        EXPECT_EQ(t.feedback.log.back(), "end long lane1 score8");
    }
}

TEST(NoteHold, ReleasedLongNoteScoresWhatWasHeld) {
    // The hold part fits held / 1.6 rounded up: 3.3 gives 2.06, so 3. The health gain is the
    // length class of the held part less 1, so 7.5 counts as class 3 and gives 2; an immediate
    // release gives neither.
    struct Case { float held; int holdPart; int healthGain; };
    for (Case c : {Case{0.0f, 0, 0}, Case{2.0f, 2, 0}, Case{3.3f, 3, 1}, Case{7.5f, 5, 2}}) {
        SCOPED_TRACE(c.held);
        TestPlay t;
        // At length 16 none of the held distances completes the note, so the release is what ends
        // it.
        Note n(16.0f, kLine);
        n.rules.touchedBox(n.y, t.play, n.drawing);  // PERFECT, combo 1: bonus 3
        if (c.held > 0.0f) {
            n.y = kLine - c.held;
            n.Hold(t);
        }
        EXPECT_FALSE(n.rules.isEnded);
        n.rules.touchEnd(t.play, n.drawing);  // the finger lifts
        EXPECT_EQ(t.judge.score, c.holdPart + 3 + 1);
        EXPECT_EQ(t.health.health, 16 + c.healthGain);
        n.rules.touchEnd(t.play, n.drawing);  // ends once
        // A hold after the end changes nothing either, because canTouchLong no longer lets it
        // through or the rules ignore it.
        n.Hold(t);
        EXPECT_EQ(t.judge.score, c.holdPart + 3 + 1);
    }
}

TEST(NoteHold, HoldCompleteAtTouchStopsTheEffectsItStarted) {
    TestPlay t;
    Note n(6.4f, kLine - 6.5f);  // its top has passed the line
    n.rules.touchedBox(n.y, t.play, n.drawing);
    // At 6.5 below the line the touch is BAD, which leaves combo 0. The hit is still raised before
    // the end, so a listener that starts something on the hit gets the matching end from the same
    // touch.
    const std::vector<std::string> expected = {"hit long lane1 anim7 BAD x0",
                                               "end long lane1 score1"};
    EXPECT_EQ(t.feedback.log, expected);
    EXPECT_TRUE(n.rules.isEnded);
    EXPECT_EQ(t.judge.score, 0 + 0 + 1);
}

TEST(NoteHold, OpponentLongNotePlaysItselfWithoutScoreOrHealth) {
    TestPlay t;
    Note n(4.0f, kLine + 1.0f, /*opponent=*/true, 3, 2);
    // No touch or hold is called here: Update alone hits the note at the line and holds it. From 1
    // above the line to 4 below takes 20 steps of 0.25, well within the bound.
    for (int i = 0; i < 40 && !n.rules.isEnded; ++i) {
        n.Frame(t);
        n.y -= 0.25f;
    }
    ASSERT_TRUE(n.rules.isEnded);
    const std::vector<std::string> expected = {"hit op long lane3 anim2", "end op long lane3"};
    EXPECT_EQ(t.feedback.log, expected);
    EXPECT_FLOAT_EQ(n.rules.heldDistance, 4.0f);
    EXPECT_NEAR(n.drawing.lastHeldLength, 0.0f, 1e-4f);
    EXPECT_EQ(t.judge.score, 0);
    EXPECT_EQ(t.health.health, 15);
    EXPECT_EQ(t.judge.combo, 0);
    EXPECT_EQ(n.drawing.atLine, 1);
}

TEST(NoteTestMode, EveryNoteIsTouchedAtTheMissLineAndFullyHeld) {
    TestPlay t;
    // This must follow the construction of TestPlay, which resets the constants. Its destructor
    // resets them again, so test mode doesn't leak into later tests.
    GameConstants::TEST_MODE = true;
    // The miss line sits 0.05 above the judge line, so a touch made there is within the PERFECT
    // window.
    const float missY = -2.85f;
    Note tap(1.6f, 0.0f);
    Note hold(6.4f, 0.0f);
    Note op(6.4f, 0.0f, /*opponent=*/true);
    hold.rules.isLastBox = true;
    for (int i = 0; i < 200; ++i)
        for (Note* n : {&tap, &hold, &op}) {
            // A note returned to the pool is no longer driven. The pooled count of 1 therefore
            // says that it was returned, and not twice within one frame.
            if (n->drawing.pooled) continue;
            n->Frame(t, kTop, missY);
            n->y -= 0.1f;
        }
    for (Note* n : {&tap, &hold, &op}) {
        EXPECT_TRUE(n->rules.isEnded);
        EXPECT_EQ(n->drawing.pooled, 1);
    }
    EXPECT_EQ(tap.rules.hitState, HitState::PERFECT);
    EXPECT_EQ(hold.rules.hitState, HitState::PERFECT);
    EXPECT_FLOAT_EQ(hold.rules.heldDistance, 6.4f);
    // tap: combo 1 -> 1 x (3 + 1 + 1); hold: 4 + (2 + 2) + 1 at combo 2.
    EXPECT_EQ(t.judge.score, 5 + 9);
    EXPECT_EQ(t.judge.missCount, 0);
    // The opponent's note is not judged, so only the tap and the hold count.
    EXPECT_EQ(t.judge.judgedCount, 2);
    EXPECT_FLOAT_EQ(t.judge.GetAccuracy(), 100.0f);
    EXPECT_GT(t.shared.safePositionY, 99990.0f);
}

TEST(NoteCounters, EntryAndExitAreCountedOncePerNote) {
    TestPlay t;
    // Both notes start above the entry line and fall up to 40 units, far past the miss line, so
    // each crosses all the lines.
    Note mine(1.6f, kTop + 1.0f);
    Note theirs(1.6f, kTop + 1.0f, /*opponent=*/true);
    for (int i = 0; i < 200; ++i)
        for (Note* n : {&mine, &theirs}) {
            if (n->drawing.pooled) continue;
            n->Frame(t);
            n->y -= 0.2f;
        }
    EXPECT_EQ(t.shared.enteredCount, 2);
    EXPECT_EQ(t.shared.passedCount, 2);
    // A missed note counts as judged as well as missed. Accuracy depends on this: it takes the
    // misses out of the judged notes, so this play would stand at 0.
    EXPECT_EQ(t.judge.judgedCount, 1);
    EXPECT_EQ(t.judge.missCount, 1);
    EXPECT_EQ(mine.drawing.pooled, 1);
    EXPECT_EQ(theirs.drawing.pooled, 1);
}

TEST(NoteFrame, NothingRunsOutsidePlayOrOnATouchFailNote) {
    TestPlay t;
    // Both notes are already past the miss line, so a frame that ran would count an entry and a
    // miss.
    Note paused(1.6f, kMiss - 2.0f);
    t.play.playing = false;
    paused.Frame(t);
    t.play.playing = true;
    Note failing(1.6f, kMiss - 2.0f);
    failing.rules.isBoxTouchFail = true;
    failing.Frame(t);
    EXPECT_EQ(t.shared.enteredCount, 0);
    EXPECT_EQ(t.judge.missCount, 0);
    EXPECT_EQ(paused.drawing.pooled + failing.drawing.pooled, 0);
}

TEST(NotePool, ReusedNoteStartsFresh) {
    TestPlay t;
    Note n(6.4f, kLine);
    n.rules.touchedBox(n.y, t.play, n.drawing);
    n.rules.touchEnd(t.play, n.drawing);
    n.rules.endMoving(t.play, n.drawing);
    ASSERT_TRUE(n.rules.isTouched && n.rules.isEnded && n.rules.isJudged);

    // Initialising again must clear what the first life left behind. A stale isTouched or isEnded
    // would make the reused note refuse its touch.
    n.rules.initBox(9, 3, 2.0f, {-0.8f, 4.0f, 1.0f}, 0, 4, false, true);
    n.rules.setScaleBox(1.6f);
    EXPECT_EQ(n.rules.boxID, 9);
    EXPECT_FALSE(n.rules.isTouched || n.rules.isEnded || n.rules.canTouchLong || n.rules.isJudged);
    EXPECT_FALSE(n.rules.enteredTop || n.rules.reachedBottom || n.rules.exitedBottom);
    EXPECT_FLOAT_EQ(n.rules.heldDistance, 0.0f);
    n.drawing.log.clear();
    // An untouched, visible note gets its head shown again, and nothing else is drawn.
    n.rules.ResetTouchStateLater(n.drawing);
    EXPECT_EQ(n.drawing.log, std::vector<std::string>{"head on"});
    EXPECT_TRUE(n.rules.touchedBox(kLine, t.play, n.drawing));
    // One PERFECT from each life of the note.
    EXPECT_EQ(t.judge.perfectCount, 2);

    // A hidden note stays hidden.
    n.rules.initBox(10, 0, 1.0f, {}, 0, 0, true, false);
    n.drawing.log.clear();
    n.rules.ResetTouchStateLater(n.drawing);
    EXPECT_TRUE(n.drawing.log.empty());
}

TEST(NotePool, TouchBeforeTheFirstFixedStepIsKept) {
    TestPlay t;
    Note n(1.6f, kLine);
    n.rules.touchedBox(n.y, t.play, n.drawing);
    const int score = t.judge.score;
    n.drawing.log.clear();
    // The late reset finds the note already touched and must leave it alone. Clearing the flags
    // here would let the same note score twice, and showing the head would bring back a note that
    // was hit.
    n.rules.ResetTouchStateLater(n.drawing);
    EXPECT_TRUE(n.rules.isTouched);
    EXPECT_TRUE(n.rules.isEnded);
    EXPECT_TRUE(n.drawing.log.empty());
    EXPECT_FALSE(n.rules.touchedBox(n.y, t.play, n.drawing));
    EXPECT_EQ(t.judge.score, score);
}

TEST(NotePool, ResetClearsThePlayState) {
    NoteRules n;
    n.isTouched = n.canTouchLong = n.isJudged = n.isEnded = n.isLastBox = true;
    n.enteredTop = n.reachedBottom = n.exitedBottom = n.isTriggerPerfect = true;
    n.num = 4;
    n.speed = 2.0f;
    n.heldDistance = 3.0f;
    n.reset();
    EXPECT_FALSE(n.isTouched || n.canTouchLong || n.isJudged || n.isEnded || n.isLastBox);
    EXPECT_FALSE(n.enteredTop || n.reachedBottom || n.exitedBottom || n.isTriggerPerfect);
    EXPECT_EQ(n.num, 0);
    EXPECT_EQ(n.speed, 0.0f);
    EXPECT_EQ(n.heldDistance, 0.0f);
}

TEST(NoteShape, LongFromTwoPointEight) {
    EXPECT_FALSE(NoteRules::IsLongNote(2.79f));
    EXPECT_TRUE(NoteRules::IsLongNote(2.8f));
    NoteRules n;
    n.setScaleBox(6.4f);
    EXPECT_TRUE(n.IsLongNote());
    EXPECT_FLOAT_EQ(n.getTopAnchor(-1.0f), 5.4f);
    // The hold is complete once the top is at or under the line: -9.4 + 6.4 = -3.0 is below -2.9,
    // while -9.2 + 6.4 = -2.8 is still above.
    EXPECT_TRUE(n.IsHoldComplete(-9.4f, -2.9f));
    EXPECT_FALSE(n.IsHoldComplete(-9.2f, -2.9f));
    EXPECT_FALSE(NoteRules::isBonus());
}

}  // namespace

namespace {

TEST(NoteScore, SeventyThousandFiveHundredPerfectNotesKeepTheScoreAtTheLargestInt) {
    // Each PERFECT short note scores combo + 2 + 1 + 1: past 65 000 in a row the sum passes
    // the largest int. It stays there, and so does every tally below it.
    TestPlay t;
    constexpr int kNotes = 70500;
    // The exact sum is kept in a wider type so it can pass the int range. It first does so at note
    // 65532, and the expected score is capped from there on.
    long long exact = 0;
    for (int i = 1; i <= kNotes; ++i) {
        // A new note each time, since an ended one refuses further touches; the judge in t carries
        // the tallies across.
        Note n(1.6f, kLine);
        ASSERT_TRUE(n.rules.touchedBox(n.y, t.play, n.drawing));
        exact += i + 4;
        ASSERT_EQ(t.judge.score, std::min<long long>(exact, INT_MAX)) << "note " << i;
    }
    EXPECT_GT(exact, INT_MAX);
    EXPECT_EQ(t.judge.score, INT_MAX);
    EXPECT_EQ(t.judge.combo, kNotes);
    EXPECT_EQ(t.judge.perfectCount, kNotes);
    EXPECT_EQ(t.judge.judgedCount, kNotes);
    EXPECT_EQ(t.judge.GetAccuracy(), 100.0f);
    EXPECT_EQ(t.judge.GetPerfectPercent(), 100.0f);
}

TEST(NoteScore, TalliesAtTheLargestIntStayThere) {
    // Each case puts the combo at or one below the limit, so the PERFECT bonus of combo + 2 would
    // overflow on its own, even when the score before it is 0 or 1000.
    struct Case {
        bool isLong;
        int comboBefore;
        int scoreBefore;
    };
    for (const Case c : {Case{false, INT_MAX - 1, 1000}, Case{false, INT_MAX, INT_MAX - 5},
                         Case{true, INT_MAX - 1, 0}, Case{true, INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << c.isLong << " " << c.comboBefore << " " << c.scoreBefore);
        TestPlay t;
        t.judge.combo = c.comboBefore;
        t.judge.perfectCount = c.comboBefore;
        t.judge.judgedCount = INT_MAX;
        t.judge.missCount = INT_MAX;
        t.judge.score = c.scoreBefore;
        Note n(c.isLong ? 6.4f : 1.6f, kLine);
        ASSERT_TRUE(n.rules.touchedBox(n.y, t.play, n.drawing));
        // Released with nothing held, the long note has no hold part, so the bonus alone must fill
        // the score.
        if (c.isLong) n.rules.touchEnd(t.play, n.drawing);
        EXPECT_EQ(t.judge.combo, INT_MAX);
        EXPECT_EQ(t.judge.perfectCount, INT_MAX);
        EXPECT_EQ(t.judge.judgedCount, INT_MAX);
        EXPECT_EQ(t.judge.score, INT_MAX);
        // The miss comes last because it breaks the combo checked above.
        Note missed(1.6f, kMiss - 0.1f);
        missed.Frame(t);
        EXPECT_EQ(t.judge.missCount, INT_MAX);
    }
}

}  // namespace
