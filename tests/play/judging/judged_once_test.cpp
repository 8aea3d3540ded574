// Each player note is judged once, through the real touch path: a late hold is a hit or a
// miss, never both, and the accuracy never dips while a judged note is still on screen; a hold
// whose finger is lifted during a pause ends at what was held; and a note container moved or
// parented by its stage keeps every hit on the note where it is drawn.
#include <gtest/gtest.h>

#include <limits>

#include "judging_support.h"

namespace {

using judging_test::JudgingSession;

TEST(JudgedOnce, ALateHoldIsAHitOrAMissNeverBoth) {
    struct Case {
        const char* name;
        bool press;
        float belowMissLine;  // where the note's start is when the finger lands
        bool hit;
    };
    const Case cases[] = {
        {"just before its miss line", true, -0.1f, true},
        {"in the frame it crosses its miss line", true, 0.05f, true},
        {"well after its miss was booked", true, 1.0f, false},
        {"never pressed", false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tap hit first, then a hold of 8 units long enough to reach past the miss line.
        JudgingSession j({{1.0f, 0}, {2.0f, 1, true, 1.0f}});
        ASSERT_TRUE(j.ok());
        GameController& gc = j.gc();
        auto& in = j.input();
        ASSERT_TRUE(j.RunUntilNoteAt(1, 0.2f));
        in.Down(0, j.AtLine(0));
        j.Frame();
        in.Up(0);
        j.Frame();
        ASSERT_EQ(gc.judge().judgedCount, 1);

        const float missBelowLine = j.Line() - gc.field().MissLineY();
        ASSERT_GT(missBelowLine, 0.0f);
        ASSERT_LT(missBelowLine + 1.0f, 8.0f) << "the hold still reaches the line there";
        if (c.press) {
            ASSERT_TRUE(j.RunUntilNoteAt(2, -(missBelowLine + c.belowMissLine)));
            in.Down(1, j.AtLine(1));
        }
        // Sampled every frame until both notes have left: what the HUD would show.
        float lowest = 100.0f;
        const bool gone = j.session().RunUntil(
            [&] {
                lowest = std::min(lowest, gc.judge().GetAccuracy());
                return gc.field().shared.passedCount == 2;
            },
            600);
        in.Up(1);
        ASSERT_TRUE(gone);
        EXPECT_EQ(gc.judge().judgedCount, 2);
        EXPECT_EQ(gc.judge().missCount, c.hit ? 0 : 1);
        const float settled = c.hit ? 100.0f : 50.0f;
        EXPECT_EQ(gc.judge().GetAccuracy(), settled);
        EXPECT_EQ(lowest, settled) << "never below what it settles to";
        EXPECT_LE(gc.judge().perfectCount, gc.judge().judgedCount);
    }
}

TEST(JudgedOnce, AHoldWhoseFingerWasLiftedDuringAPauseEndsAtWhatWasHeld) {
    for (const bool lifted : {true, false}) {
        SCOPED_TRACE(lifted ? "lifted during the pause" : "still down");
        JudgingSession j({{1.0f, 1, true, 1.0f}});  // 8 units long
        ASSERT_TRUE(j.ok());
        GameController& gc = j.gc();
        auto& in = j.input();
        ASSERT_TRUE(j.RunUntilNoteAt(1, 0.0f));
        in.Down(0, j.AtLine(1));
        j.Frame();
        BoxBase* hold = j.Note(1);
        ASSERT_TRUE(hold && hold->rules.canTouchLong);
        j.Frames(18);  // 2.4 units held
        const float held = hold->rules.heldDistance;
        ASSERT_GT(held, 2.3f);

        gc.motion().PauseGame();
        j.Frames(5);
        if (lifted) in.Up(0);
        j.Frames(30);
        gc.motion().ResumeGame();
        ASSERT_TRUE(j.session().RunUntilPlaying(400));
        j.Frame();
        if (lifted) {
            EXPECT_TRUE(hold->rules.isEnded) << "released at the resume";
            EXPECT_FLOAT_EQ(hold->rules.heldDistance, held);
            // ceil(2.4 / 1.6) = 2, + PERFECT with combo 1 (3) + normal (1).
            EXPECT_EQ(gc.judge().score, 6);
            EXPECT_FALSE(gc.effects().LaneEffect(1)->playing);
        } else {
            EXPECT_FALSE(hold->rules.isEnded) << "the finger still holds it";
        }
        ASSERT_TRUE(j.session().RunUntil([&] { return gc.field().shared.passedCount == 1; }, 600));
        in.Up(0);
        // Held to its end: ceil(8 / 1.6) = 5, + 3 + 1.
        EXPECT_EQ(gc.judge().score, lifted ? 6 : 5 + 3 + 1);
        EXPECT_EQ(gc.judge().missCount, 0);
    }
}

TEST(JudgedOnce, AnOffsetOrParentedNoteContainerKeepsHitsOnTheNotes) {
    struct Case {
        const char* name;
        float containerX;  // the container's own offset
        float parentX;     // the offset of an object the stage put it under; NaN: none
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{"in place", 0.0f, none}, Case{"offset", 1.5f, none},
                         Case{"parented", 0.0f, -1.5f}, Case{"both", 0.75f, 0.75f}}) {
        SCOPED_TRACE(c.name);
        play_test::PlaySetup setup;
        setup.beforeStart = [c](GameController& gc) {
            eng::GameObject* box = gc.boxsContainer.Get();
            if (c.parentX == c.parentX) {
                eng::GameObject* holder = eng::CreateObject("StageNotes");
                holder->transform().SetLocalPosition({c.parentX, 0.0f, 0.0f});
                box->SetParent(holder, false);
            }
        };
        JudgingSession j({{1.0f, 1}, {2.0f, 2}}, setup);
        ASSERT_TRUE(j.ok());
        GameController& gc = j.gc();
        auto& in = j.input();
        const float shift = c.containerX + (c.parentX == c.parentX ? c.parentX : 0.0f);
        // The play puts its container back at its origin before it starts; the stage moves it
        // afterwards.
        eng::Transform& box = gc.boxsContainer->transform();
        box.SetLocalPosition({c.containerX, box.localPosition().y, 0.0f});

        // A finger over the note where it is drawn hits it.
        ASSERT_TRUE(j.RunUntilNoteAt(1, 0.2f));
        BoxBase* first = j.Note(1);
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->transform().position().x, j.LaneX(1) + shift, 1e-4f);
        in.Down(0, j.Screen(first->transform().position().x, j.Line()));
        j.Frame();
        in.Up(0);
        EXPECT_TRUE(first->rules.isTouched);
        EXPECT_EQ(gc.judge().perfectCount, 1);

        // Over where the note would be without the shift, a shifted note is not hit.
        if (shift != 0.0f) {
            ASSERT_TRUE(j.RunUntilNoteAt(2, 0.2f));
            in.Down(1, j.Screen(j.LaneX(2), j.Line() + 3.0f));  // far from the line: no wrong tap
            j.Frame();
            in.Up(1);
            EXPECT_FALSE(j.Note(2)->rules.isTouched);
        }
    }
}

}  // namespace
