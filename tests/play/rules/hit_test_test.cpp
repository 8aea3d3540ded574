/*
 * Checks touch handling in two layers. The first tests call the HitTest bounds directly, with
 * values just inside and just outside each limit. The others send fingers through TouchRules on a
 * Board, which stands in for the play area: TouchRules decides what a finger does and calls back
 * into the Board, which logs the call and carries it out on real note rules. The log therefore
 * shows both what happened and in which order, and the score, health and note state show its
 * effect.
 */
#include "play/rules/hit_test.h"

#include <deque>

#include <gtest/gtest.h>

#include "play_fakes.h"

namespace {

constexpr float kLine = -2.9f;

TEST(HitTestBounds, StrictAndLooseAtTheirEdges) {
    // The line at 0 keeps the boundary values exact.
    struct Case {
        float dx, dy, sizeY, speed;
        bool touched, holding, longPool, opponent;
        bool strict, loose;
    };
    // Sideways, strict ends just short of 0.8 and loose just short of 1.1. Loose is not always the
    // wider one: its reach above the line scales with speed, 1.0 at speed 8, 2.0 at 16 but 0.5 at
    // 4, so a note 0.6 up at speed 4 passes strict and fails loose. A touched note is found again
    // only if it is long and still being held, and an opponent's note is not found even then.
    const Case cases[] = {
        {0.0f, 0.0f, 1.6f, 8, false, false, false, false, true, true},
        {0.79f, 0.0f, 1.6f, 8, false, false, false, false, true, true},
        {-0.79f, 0.0f, 1.6f, 8, false, false, false, false, true, true},
        {0.8f, 0.0f, 1.6f, 8, false, false, false, false, false, true},
        {1.09f, 0.0f, 1.6f, 8, false, false, false, false, false, true},
        {-1.1f, 0.0f, 1.6f, 8, false, false, false, false, false, false},
        // Start above the line: strict 0.8, loose OBOXT x speed / DBSPEED.
        {0.0f, 0.8f, 1.6f, 8, false, false, false, false, true, true},
        {0.0f, 0.9f, 1.6f, 8, false, false, false, false, false, true},
        {0.0f, 1.0f, 1.6f, 8, false, false, false, false, false, true},
        {0.0f, 1.01f, 1.6f, 8, false, false, false, false, false, false},
        {0.0f, 1.9f, 1.6f, 16, false, false, false, false, false, true},
        {0.0f, 2.01f, 1.6f, 16, false, false, false, false, false, false},
        {0.0f, 0.6f, 1.6f, 4, false, false, false, false, true, false},
        // Start below the line: up to the note's top.
        {0.0f, -1.6f, 1.6f, 8, false, false, false, false, true, true},
        {0.0f, -1.61f, 1.6f, 8, false, false, false, false, false, false},
        {0.0f, -6.4f, 6.4f, 8, false, false, true, false, true, true},
        {0.0f, -6.5f, 6.4f, 8, false, false, true, false, false, false},
        // Touch state and side.
        {0.0f, 0.0f, 1.6f, 8, true, false, false, false, false, false},
        {0.0f, 0.0f, 1.6f, 8, true, true, false, false, false, false},
        {0.0f, -2.0f, 6.4f, 8, true, true, true, false, true, true},
        {0.0f, -2.0f, 6.4f, 8, true, false, true, false, false, false},
        {0.0f, 0.0f, 1.6f, 8, false, false, false, true, false, false},
        {0.0f, 0.0f, 6.4f, 8, false, true, true, true, false, false},
    };
    GameConstants::ResetToDefaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " size " << c.sizeY
                                        << " speed " << c.speed << " touched " << c.touched
                                        << " holding " << c.holding << " opponent " << c.opponent);
        NoteRules rules;
        rules.sizeY = c.sizeY;
        rules.isTouched = c.touched;
        rules.isOpponent = c.opponent;
        // The note stands at x 0 and the line at 0, so the tap's x is dx and the note's y is its
        // height over the line.
        const TouchableNote n{&rules, 0.0f, c.dy, c.longPool};
        EXPECT_EQ(HitTest::IsTapOnNote(c.dx, 0.0f, n, c.holding), c.strict);
        EXPECT_EQ(HitTest::IsTapNearNote(c.dx, 0.0f, n, c.holding, c.speed), c.loose);
    }
}

TEST(HitTestBounds, PressLineAndLanePress) {
    GameConstants::ResetToDefaults();
    EXPECT_TRUE(HitTest::IsPressLine(kLine, kLine));
    EXPECT_TRUE(HitTest::IsPressLine(kLine + 1.0f, kLine));
    EXPECT_TRUE(HitTest::IsPressLine(kLine - 1.0f, kLine));
    EXPECT_FALSE(HitTest::IsPressLine(kLine + 1.01f, kLine));
    EXPECT_FALSE(HitTest::IsPressLine(kLine - 1.01f, kLine));

    const float lanes[] = {-3.0f, -1.0f, 1.0f, 3.0f};
    struct Case { float x; int lane; };
    // A tap goes to the nearest lane however far out it is, and a tie goes to the lower one: -2.0
    // is 1 from both -3 and -1 and gives lane 0.
    for (Case c : {Case{-9.0f, 0}, Case{-2.0f, 0}, Case{-1.9f, 1}, Case{0.0f, 1}, Case{0.1f, 2},
                   Case{2.0f, 2}, Case{2.5f, 3}, Case{40.0f, 3}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(HitTest::GetLanePress(c.x, lanes), c.lane);
    }
    // With no lanes there is nothing to pick, which is reported as -1 rather than as lane 0.
    EXPECT_EQ(HitTest::GetLanePress(0.0f, {}), -1);
}

// A play area with four lanes whose touches are carried out on real notes.
struct Board : TouchHost {
    TestPlay t;
    // TouchableNote keeps a pointer to its NoteRules, so these must not move as notes are added. A
    // deque keeps its elements in place on emplace_back; a vector could reallocate and leave the
    // pointers dangling.
    std::deque<NoteRules> rules;
    std::deque<RecordingDrawing> drawings;
    std::vector<TouchableNote> notes;
    std::vector<std::string> log;
    std::vector<float> lanes{-2.4f, -0.8f, 0.8f, 2.4f};
    TouchRules touch;
    bool handling = true;
    bool stopOnWrongTap = false;

    // Returns the index into rules, drawings and notes, which grow together. The log and HeldBoxes
    // use boxID instead, which is the index plus one.
    int Add(int lane, float y, float length = 1.6f, bool opponent = false) {
        NoteRules& r = rules.emplace_back();
        drawings.emplace_back();
        const int id = static_cast<int>(rules.size());
        r.initBox(id, 0, 1.0f, {lanes[lane], y, 1.0f}, lane, lane, opponent, true);
        r.setScaleBox(length);
        notes.push_back({&r, lanes[lane], y, NoteRules::IsLongNote(length)});
        return id - 1;
    }
    // Speed is fixed at 8, so the loose reach above the line is 1.0 in the tests below.
    void Frame(std::vector<TouchInput> touches) {
        touch.HandleTouch(touches, notes, kLine, lanes, 8.0f, *this);
    }
    // The defaults put the finger on the line with id 0, so calls in successive frames describe
    // the same finger.
    static TouchInput Finger(TouchPhase phase, float x, float y = kLine, int id = 0) {
        return {id, phase, {x, y}};
    }

    bool IsHandlingTouches() const override { return handling; }
    void TouchNote(int i) override {
        log.push_back("touch " + std::to_string(rules[i].boxID));
        rules[i].touchedBox(notes[i].y, t.play, drawings[i]);
    }
    void HoldNote(int i, float d) override {
        log.push_back("hold " + std::to_string(rules[i].boxID));
        rules[i].longTouchedBox(d, notes[i].y, t.play, drawings[i]);
    }
    void touchEnd(int i) override {
        log.push_back("end " + std::to_string(rules[i].boxID));
        rules[i].touchEnd(t.play, drawings[i]);
    }
    // Clearing handling here, in the middle of a frame, lets a test see whether the fingers still
    // to come are dropped.
    void MissPressButton(int lane) override {
        log.push_back("wrong " + std::to_string(lane));
        t.judge.MissPressButton(t.health);
        if (stopOnWrongTap) handling = false;
    }
};

using Log = std::vector<std::string>;

TEST(TouchPress, TwoNotesInOneLaneTakeOnePressEach) {
    Board b;
    b.Add(1, kLine + 0.6f);
    b.Add(1, kLine + 0.2f);
    b.Frame({Board::Finger(TouchPhase::Began, -0.8f)});
    b.Frame({Board::Finger(TouchPhase::Ended, -0.8f)});
    b.Frame({Board::Finger(TouchPhase::Began, -0.8f)});
    // The first press takes note 2, which is lower and nearer the line, and leaves note 1 alone.
    // Lifting ends both notes under the finger, yet the untouched note 1 is not used up by that
    // and takes the second press.
    EXPECT_EQ(b.log, (Log{"touch 2", "end 1", "end 2", "touch 1"}));
    EXPECT_EQ(b.t.judge.score, 5 + 6);  // PERFECT x1 then x2
}

TEST(TouchPress, NotesAtOneHeightGoShortPoolFirst) {
    Board b;
    // Were list order to decide, the long note would win; it is added first to rule that out.
    b.Add(2, kLine, 6.4f);  // long pool, listed first
    b.Add(2, kLine);
    b.Frame({Board::Finger(TouchPhase::Began, 0.8f)});
    EXPECT_EQ(b.log, (Log{"touch 2"}));
}

TEST(TouchPress, FingerFarFromTheLine) {
    struct Case { bool note; float fingerY; Log expected; };
    // A finger's height does not matter when its lane has a note to hit. Without one, only a
    // finger within 1 of the line counts as a wrong tap, so 5 above does nothing and 0.5 above
    // does.
    const Case cases[] = {
        {true, kLine + 5.0f, {"touch 1"}},
        {true, kLine - 4.0f, {"touch 1"}},
        {false, kLine + 5.0f, {}},
        {false, kLine + 0.5f, {"wrong 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "note " << c.note << " finger " << c.fingerY);
        Board b;
        if (c.note) b.Add(3, kLine + 0.3f);
        b.Frame({Board::Finger(TouchPhase::Began, 2.6f, c.fingerY)});
        EXPECT_EQ(b.log, c.expected);
    }
}

TEST(TouchPress, WrongTapPicksTheNearestLaneTiesLow) {
    struct Case { float x; int lane; };
    // The lanes stand at -2.4, -0.8, 0.8 and 2.4, so 0.0 is 0.8 from both middle ones and goes to
    // lane 1.
    for (Case c : {Case{-3.5f, 0}, Case{-1.0f, 1}, Case{0.0f, 1}, Case{0.5f, 2}, Case{9.0f, 3}}) {
        SCOPED_TRACE(c.x);
        Board b;
        b.Frame({Board::Finger(TouchPhase::Began, c.x)});
        EXPECT_EQ(b.log, (Log{"wrong " + std::to_string(c.lane)}));
        EXPECT_EQ(b.t.health.health, 13);
        // A wrong tap costs health but is not counted as a missed note.
        EXPECT_EQ(b.t.judge.missCount, 0);
    }
}

TEST(TouchPress, OpponentNotesAreNeverFound) {
    Board b;
    b.Add(0, kLine, 1.6f, /*opponent=*/true);
    b.Frame({Board::Finger(TouchPhase::Began, -2.4f)});
    // The finger is right on the note, but as the note is the opponent's the tap counts as wrong.
    EXPECT_EQ(b.log, (Log{"wrong 0"}));
    EXPECT_FALSE(b.rules[0].isTouched);
}

TEST(TouchPress, MultiTouchOrderDecidesWrongTaps) {
    struct Case { bool noteFirst, noteSecond; Log expected; };
    // Fingers are taken in list order. Once one has touched a note, a later finger that finds none
    // is forgiven; an earlier one has already been counted as wrong. In the third case the only
    // note has id 1 although the second finger hits it.
    const Case cases[] = {
        {false, false, {"wrong 0", "wrong 3"}},
        {true, false, {"touch 1"}},
        {false, true, {"wrong 0", "touch 1"}},
        {true, true, {"touch 1", "touch 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noteFirst << c.noteSecond);
        Board b;
        if (c.noteFirst) b.Add(0, kLine);
        if (c.noteSecond) b.Add(3, kLine);
        b.Frame({Board::Finger(TouchPhase::Began, -2.4f, kLine, 0),
                 Board::Finger(TouchPhase::Began, 2.4f, kLine, 1)});
        EXPECT_EQ(b.log, c.expected);
    }
}

TEST(TouchPress, TouchesStopInTheFrameThePlayEnds) {
    Board b;
    b.stopOnWrongTap = true;
    // One wrong tap costs 2, so the first finger brings health to 0 and ends the play. The second
    // finger adds no wrong tap and the third leaves its note untouched.
    b.t.health.health = 2;
    b.Add(2, kLine);
    b.Frame({Board::Finger(TouchPhase::Began, -2.4f, kLine, 0),
             Board::Finger(TouchPhase::Began, -0.8f, kLine, 1),
             Board::Finger(TouchPhase::Began, 0.8f, kLine, 2)});
    EXPECT_EQ(b.log, (Log{"wrong 0"}));
    EXPECT_EQ(b.t.deaths, 1);
    EXPECT_FALSE(b.rules[0].isTouched);
}

TEST(TouchHold, HoldEndsBySlidingAwayOrByLifting) {
    struct Case { TouchPhase lastPhase; float lastX; Log expected; };
    // The slide to 0.8 is 1.6 from the note, beyond both sideways limits. The frame that ends a
    // hold logs no further hold, so the note's second unit of travel earns nothing.
    const Case cases[] = {
        {TouchPhase::Moved, 0.8f, {"touch 1", "hold 1", "end 1"}},         // slid one lane over
        {TouchPhase::Ended, -0.8f, {"touch 1", "hold 1", "end 1"}},        // lifted
        {TouchPhase::Cancelled, -0.8f, {"touch 1", "hold 1", "end 1"}},
        {TouchPhase::Stationary, -0.8f, {"touch 1", "hold 1", "hold 1"}},  // still held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lastPhase));
        Board b;
        b.Add(1, kLine, 6.4f);
        b.Frame({Board::Finger(TouchPhase::Began, -0.8f)});
        b.notes[0].y = kLine - 1.0f;
        b.Frame({Board::Finger(TouchPhase::Moved, -0.8f)});
        b.notes[0].y = kLine - 2.0f;
        b.Frame({Board::Finger(c.lastPhase, c.lastX)});
        EXPECT_EQ(b.log, c.expected);
        const bool ended = c.lastPhase != TouchPhase::Stationary;
        EXPECT_EQ(b.rules[0].isEnded, ended);
        if (ended) {
            // Held 1 unit: ceil(1 / 1.6) + PERFECT x1 (3) + normal (1).
            EXPECT_EQ(b.t.judge.score, 1 + 3 + 1);
            EXPECT_TRUE(b.touch.HeldBoxes().empty());
        }
    }
}

TEST(TouchHold, FrameWithoutFingersEndsNothing) {
    Board b;
    b.Add(1, kLine, 6.4f);
    b.Frame({Board::Finger(TouchPhase::Began, -0.8f)});
    EXPECT_EQ(b.touch.HeldBoxes(), std::vector<int>{1});
    b.Frame({});
    // An empty frame forgets what was held without calling touchEnd, so the note stays touched and
    // not ended.
    EXPECT_TRUE(b.touch.HeldBoxes().empty());
    EXPECT_EQ(b.log, (Log{"touch 1"}));
    EXPECT_FALSE(b.rules[0].isEnded);
}

TEST(TouchHold, FingerArrivingOnALongNoteDoesNotStartIt) {
    Board b;
    b.Add(2, kLine, 6.4f);
    b.Frame({Board::Finger(TouchPhase::Moved, 0.8f)});
    EXPECT_TRUE(b.log.empty());
    EXPECT_FALSE(b.rules[0].isTouched);
    // Being listed as held means only that a finger is over the note; it takes a Began to touch
    // it.
    EXPECT_EQ(b.touch.HeldBoxes(), std::vector<int>{1});
    b.touch.ResetHeld();
    EXPECT_TRUE(b.touch.HeldBoxes().empty());
}

}  // namespace
