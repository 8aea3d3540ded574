// The note component in a running play: misses and their events, test mode, opponent notes,
// counters, and reuse through the pool.
#include <gtest/gtest.h>

#include <vector>

#include "play/hud/health_bar.h"
#include "support/play_fixture.h"

namespace {

using play_test::ChartText;
using play_test::Entry;
using play_test::PlaySession;
using play_test::PlaySetup;

// At speed 8 a length of 0.8 s is 6.4 units, the figure the tests below rely on. The clip of 30 s
// outlasts their charts, whose last note starts at 3 s.
PlaySetup Stage(const std::vector<Entry>& entries, bool testMode) {
    return {.songId = "nova-reyes_first-light",
            .testMode = testMode,
            .timeMoving = 1.25f,  // note speed 8
            .stageChart = ChartText(entries),
            .stageClipSeconds = 30.0f};
}

// Steps the play until that many notes have passed, the player's and the opponent's alike. The
// result is false if 2000 steps were not enough, so callers assert it.
bool AllPassed(PlaySession& s, int count) {
    return s.RunUntil([&] { return s.gc().field().shared.passedCount >= count; }, 2000);
}

TEST(Misses, AnUntouchedPlayerNoteCostsHealthByItsLengthAndIsAnnounced) {
    struct Case {
        float length;  // seconds at speed 8
        // Twice the length class: 2 for class 1, 4 for class 2, 6 for class 3.
        int healthLost;
    };
    // Short: 1 x HDCSAM; 6.4 units: class 2; 16 units: class 3 (the cap).
    for (const Case c : {Case{0.0f, 2}, {0.8f, 4}, {2.0f, 6}}) {
        SCOPED_TRACE(c.length);
        PlaySession s(Stage({{1.0f, 0, true, c.length}}, false));
        GameController& gc = s.gc();
        int announced = 0;
        auto sub = gc.onMissOrWrongTapBox.Subscribe([&](BoxBase* b) {
            // An untouched note is announced with a null box, so a subscriber must check before
            // using it.
            EXPECT_EQ(b, nullptr);
            ++announced;
        });
        const int before = gc.health().health;
        ASSERT_TRUE(AllPassed(s, 1));
        EXPECT_EQ(gc.judge().missCount, 1);
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(gc.health().health, before - c.healthLost);
        EXPECT_EQ(gc.judge().judgedCount, 1);
        EXPECT_EQ(gc.field().shared.enteredCount, 1);
        EXPECT_EQ(gc.judge().score, 0);
    }
}

TEST(Misses, NotDieKeepsHealthButCountsTheMiss) {
    PlaySession s(Stage({{1.0f, 0}}, false));
    GameController::notDie = true;
    // A short note like this one costs 2 health in the test above, so an unchanged value shows the
    // flag at work.
    const int before = s.gc().health().health;
    ASSERT_TRUE(AllPassed(s, 1));
    EXPECT_EQ(s.gc().judge().missCount, 1);
    EXPECT_EQ(s.gc().health().health, before);
}

TEST(OpponentNotes, PlayThemselvesAtTheLineAndNeverCostOrScore) {
    PlaySession s(Stage({{1.0f, 1, false}, {1.5f, 2, false, 0.8f}}, false));
    GameController& gc = s.gc();
    const int before = gc.health().health;
    std::vector<float> heldScales;
    BoxBase* held = nullptr;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            // The stop condition also takes samples: on each check it looks for the second note of
            // the chart while it is being held, and records how long its clone still is.
            for (BoxBase* b : s.Notes())
                if (b->rules.boxID == 2 && b->rules.canTouchLong && !b->rules.isEnded) {
                    held = b;
                    heldScales.push_back(b->cloneLineObj->transform().localScale().y);
                }
            return gc.field().shared.passedCount >= 2;
        },
        2000));
    EXPECT_EQ(gc.judge().missCount, 0);
    EXPECT_EQ(gc.judge().judgedCount, 0) << "only player notes are judged";
    EXPECT_EQ(gc.judge().score, 0);
    EXPECT_EQ(gc.health().health, before);
    ASSERT_NE(held, nullptr) << "the long note held itself";
    ASSERT_GT(heldScales.size(), 10u);
    // The visible rest of the note must shrink at every sample; a single pause or growth during
    // the hold fails.
    for (size_t i = 1; i < heldScales.size(); ++i) EXPECT_LT(heldScales[i], heldScales[i - 1]);
    EXPECT_TRUE(held->rules.isEnded);
    // The hold ends on a frame, not exactly at the top, so one frame of travel is allowed: 8 / 60
    // = 0.133, which makes 6.267 enough.
    EXPECT_GE(held->rules.heldDistance, 6.4f - 8.0f / 60.0f) << "ended when the line reached its top";
}

TEST(TestMode, EveryNoteIsTouchedAtTheMissLineAndHeldToItsTop) {
    PlaySession s(Stage({{1.0f, 0}, {2.0f, 1, true, 0.8f}, {3.0f, 2, false}}, true));
    GameController& gc = s.gc();
    EXPECT_FLOAT_EQ(gc.bottom1Transform->transform().localPosition().y, -2.85f);
    const int before = gc.health().health;
    ASSERT_TRUE(AllPassed(s, 3));
    EXPECT_EQ(gc.judge().missCount, 0);
    // Three notes pass but two are judged, as the third is the opponent's.
    EXPECT_EQ(gc.judge().judgedCount, 2);
    EXPECT_EQ(gc.judge().perfectCount, 2);
    // Short PERFECT, combo 1, normal: 1 + 2 + 1 + 1 = 5; long 6.4 held whole: 4 + (2 + 2) + 1 = 9.
    EXPECT_EQ(gc.judge().score, 14);
    // +1 a touch each, +1 for a class-2 hold.
    EXPECT_EQ(gc.health().health, before + 3);
    // The sum is about 99997.75. The tolerance of 0.2 is wider than one frame of travel at speed
    // 8, which is 0.133.
    EXPECT_NEAR(gc.field().shared.safePositionY, -2.85f + 1.6f + 99999.0f, 0.2f) << "the chart's last note was touched";
}

TEST(Pool, ANoteThatLeftComesBackFreshFromItsPool) {
    // The notes are two seconds apart, so the first is back in the pool before the second is
    // spawned; notes on stage together could not share one object.
    PlaySession s(Stage({{1.0f, 0}, {3.0f, 1, false}}, true));
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntil([&] { return gc.spawnedCount == 1; }, 600));
    BoxBase* box = s.Notes().front();
    ASSERT_TRUE(AllPassed(s, 1));
    // A note that leaves is switched off and kept, which is why the pointer can still be read
    // here.
    EXPECT_FALSE(box->gameObject().activeSelf());
    EXPECT_EQ(gc.boxSquarePool.freeObjects().size(), 1u);
    // Returning to the pool does not clear the state. That happens on the way out again, so code
    // that holds a pooled note must not trust its rules.
    EXPECT_TRUE(box->rules.isTouched) << "the stale state of the last note";
    EXPECT_FALSE(box->icon->enabled());

    ASSERT_TRUE(s.RunUntil([&] { return gc.spawnedCount == 2; }, 600));
    ASSERT_EQ(s.Notes().size(), 1u);
    EXPECT_EQ(s.Notes().front(), box) << "the same object";
    // The second note differs from the first in number and side, so values left over from the
    // first would show up here.
    EXPECT_EQ(box->rules.boxID, 2);
    EXPECT_TRUE(box->rules.isOpponent);
    EXPECT_FALSE(box->rules.isTouched);
    EXPECT_FALSE(box->rules.enteredTop);
    EXPECT_EQ(gc.boxSquarePool.freeObjects().size(), 0u);
    s.Frame();  // a fixed step later
    EXPECT_TRUE(box->icon->enabled()) << "the head shows again";
}

}  // namespace
