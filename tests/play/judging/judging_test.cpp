// A real play session judged by scripted fingers: grades, score, combo, misses, wrong taps,
// health, holds and the lose sequence, through the input layer and the play camera.
#include <gtest/gtest.h>

#include "audio/music_player.h"
#include "audio/sound_manager.h"
#include "engine/base/log.h"
#include "judging_support.h"
#include "play/hud/health_bar.h"

namespace {

using judging_test::ChartNote;
using judging_test::JudgingSession;
using judging_test::kDt;

struct Events {
    int touched = 0;
    int missOrWrong = 0;
    eng::Subscription a, b;
    explicit Events(GameController& gc)
        : a(gc.onTouchBox.Subscribe([this](BoxBase*) { ++touched; })),
          b(gc.onMissOrWrongTapBox.Subscribe([this](BoxBase* box) {
              EXPECT_EQ(box, nullptr);
              ++missOrWrong;
          })) {}
};

std::string ShownWord(GameController& gc) {
    eng::GameObject* w = gc.effects().Popup()->ShownWord();
    return w ? w->name() : "";
}

TEST(JudgingTest, AShortChartPlayedByFingersGivesItsGradesScoreComboMissesAndHealth) {
    JudgingSession j({
        {1.0f, 0},                  // 1: on time
        {1.6f, 1},                  // 2: on time again, combo 2
        {2.2f, 2},                  // 3: late, GOOD
        {2.8f, 3},                  // 4: left alone, a miss
        {3.4f, 2, false},           // 5: the opponent's; plays itself
        {4.2f, 1, true, 0.7f},      // 6: a hold of 5.6 units, held to its end
    });
    ASSERT_TRUE(j.ok());
    GameController& gc = j.gc();
    Events events(gc);
    auto& in = j.input();
    ASSERT_EQ(gc.health().health, 15);

    struct Tap {
        int boxID, lane;
        float distance;  // of the note's start above the line when the finger lands
        const char* word;
        const char* suffix;
        int combo, score, health;
    };
    const Tap taps[] = {
        {1, 0, 0.3f, "Perfect", "", 1, 5, 16},
        {2, 1, 0.3f, "Perfect", " x2", 2, 11, 17},
        {3, 2, -1.2f, "Good", "", 0, 15, 18},
    };
    int finger = 0;
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.boxID);
        ASSERT_TRUE(j.RunUntilNoteAt(t.boxID, t.distance));
        in.Down(finger, j.AtLine(t.lane));
        j.Frame();
        EXPECT_TRUE(j.Note(t.boxID)->rules.isTouched);
        EXPECT_EQ(ShownWord(gc), t.word);
        EXPECT_EQ(gc.effects().Popup()->mainTextValue, t.suffix);
        EXPECT_EQ(gc.judge().combo, t.combo);
        EXPECT_EQ(gc.judge().score, t.score);
        EXPECT_EQ(gc.health().health, t.health);
        in.Up(finger++);
        j.Frame();
    }

    // Note 4 passes the miss line untouched: 2 health, the combo, one miss.
    ASSERT_TRUE(j.session().RunUntil([&] { return gc.judge().missCount == 1; }, 600));
    EXPECT_EQ(gc.health().health, 16);
    EXPECT_EQ(events.missOrWrong, 1);
    EXPECT_EQ(gc.judge().score, 15);

    // The hold: touched on time, the finger stays down until the note's top has passed.
    ASSERT_TRUE(j.RunUntilNoteAt(6, 0.3f));
    in.Down(finger, j.AtLine(1));
    j.Frame();
    BoxBase* hold = j.Note(6);
    ASSERT_TRUE(hold && hold->rules.canTouchLong);
    EXPECT_NEAR(hold->rules.sizeY, 5.6f, 1e-4f);
    EXPECT_EQ(ShownWord(gc), "Perfect");
    EXPECT_EQ(gc.health().health, 17);
    EXPECT_TRUE(gc.effects().LaneEffect(1)->playing);
    EXPECT_TRUE(gc.effects().LaneEffect(1)->isLoop);
    ASSERT_TRUE(j.session().RunUntil([&] { return hold->rules.isEnded; }, 120));
    // ceil(5.6 / 1.6) + PERFECT (combo 1 + 2) + normal difficulty 1.
    EXPECT_EQ(gc.judge().score, 15 + 8);
    EXPECT_EQ(gc.health().health, 18);  // + the hold of length class 2
    EXPECT_FALSE(gc.effects().LaneEffect(1)->playing);
    in.Up(finger++);
    j.Frame();

    // A wrong tap on an empty lane near the line: health, combo and the singer's voice, not a
    // miss.
    MusicPlayer* player = j.session().clock().musicPlayer.Get();
    ASSERT_NE(player, nullptr);
    eng::AudioSource* voice = player->vocalSource();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->volume(), 1.0f) << "the hits kept the voice up";
    in.Down(finger, j.AtLine(3, -0.5f));
    j.Frame();
    in.Up(finger++);
    EXPECT_EQ(voice->volume(), 0.0f);
    EXPECT_EQ(gc.health().health, 16);
    EXPECT_EQ(gc.judge().combo, 0);
    EXPECT_EQ(gc.judge().missCount, 1);
    EXPECT_EQ(events.missOrWrong, 2);
    EXPECT_EQ(events.touched, 4);

    ASSERT_TRUE(j.session().RunUntil([&] { return gc.judge().judgedCount == 5; }, 600));
    EXPECT_EQ(gc.judge().perfectCount, 3);
    EXPECT_EQ(gc.judge().missCount, 1);
    EXPECT_FLOAT_EQ(gc.judge().GetAccuracy(), 80.0f);
    EXPECT_FLOAT_EQ(gc.judge().GetPerfectPercent(), 60.0f);
    EXPECT_EQ(gc.judge().score, 23);
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
}

}  // namespace

namespace {

// A hold ends when its finger lifts and when it slides to another column; the score counts
// what was held.
TEST(JudgingTest, AHoldEndsWhenItsFingerLiftsOrSlidesAway) {
    enum class Leave { Lift, Slide, Cancel };
    for (Leave leave : {Leave::Lift, Leave::Slide, Leave::Cancel}) {
        SCOPED_TRACE(static_cast<int>(leave));
        JudgingSession j({{1.0f, 1, true, 1.0f}});  // 8 units long
        ASSERT_TRUE(j.ok());
        GameController& gc = j.gc();
        auto& in = j.input();
        ASSERT_TRUE(j.RunUntilNoteAt(1, 0.0f));
        in.Down(0, j.AtLine(1, 2.0f));  // above the line: only x counts for a note
        j.Frame();
        BoxBase* hold = j.Note(1);
        ASSERT_TRUE(hold && hold->rules.canTouchLong);
        const int healthAfterTouch = gc.health().health;
        // Held still for a while: the hold grows, nothing ends.
        j.Frames(18);  // 18 frames of 8/60 = 2.4 units
        EXPECT_FALSE(hold->rules.isEnded);
        EXPECT_TRUE(gc.effects().LaneEffect(1)->playing);
        const float held = hold->rules.heldDistance;
        EXPECT_GT(held, 2.3f);
        EXPECT_LT(held, 2.8f);

        switch (leave) {
            case Leave::Lift: in.Up(0); break;
            case Leave::Slide: in.Move(0, j.AtLine(2, 2.0f)); break;
            case Leave::Cancel: in.Cancel(0); break;
        }
        j.Frame();
        EXPECT_TRUE(hold->rules.isEnded);
        EXPECT_FALSE(gc.effects().LaneEffect(1)->playing);
        // ceil(held / 1.6) = 2, + PERFECT with combo 1 (3) + normal (1); no hold health.
        EXPECT_EQ(gc.judge().score, 6);
        EXPECT_EQ(gc.health().health, healthAfterTouch);
        EXPECT_TRUE(gc.touchRules.HeldBoxes().empty());
        // Nothing more is added while the rest of the note passes.
        j.Frames(60);
        EXPECT_EQ(gc.judge().score, 6);
        EXPECT_EQ(gc.judge().missCount, 0);
    }
}

// Fingers are placed through the play camera, whatever the screen: only their x picks the
// note, their height matters only for wrong taps.
TEST(JudgingTest, FingersReachNotesAndLanesThroughThePlayCamera) {
    struct Screen { int w, h; };
    for (Screen screen : {Screen{720, 1280}, Screen{1080, 2340}}) {
        SCOPED_TRACE(screen.w);
        play_test::PlaySetup setup;
        setup.screenWidth = screen.w;
        setup.screenHeight = screen.h;
        JudgingSession j({{1.0f, 0}, {2.0f, 2}}, setup);
        ASSERT_TRUE(j.ok());
        GameController& gc = j.gc();
        Events events(gc);
        auto& in = j.input();

        // Far above the line in an empty column: neither a touch nor a wrong tap.
        in.Down(0, j.AtLine(3, 3.0f));
        j.Frame();
        in.Up(0);
        j.Frame();
        EXPECT_EQ(events.missOrWrong, 0);
        EXPECT_EQ(gc.health().health, 15);

        // Far above the line in the note's column, the note in the band: touched.
        ASSERT_TRUE(j.RunUntilNoteAt(1, 0.2f));
        in.Down(1, j.AtLine(0, 3.0f));
        j.Frame();
        in.Up(1);
        EXPECT_TRUE(j.Note(1)->rules.isTouched);
        EXPECT_EQ(gc.judge().perfectCount, 1);
        EXPECT_EQ(events.touched, 1);

        // Near the line between lanes 1 and 2 (nearer 2), nothing there yet: a wrong tap on 2.
        const int before = gc.effects().LaneEffect(2)->playCount;
        in.Down(2, j.Screen(0.6f * j.LaneX(2) + 0.4f * j.LaneX(1), j.Line() + 0.9f));
        j.Frame();
        in.Up(2);
        EXPECT_EQ(events.missOrWrong, 1);
        EXPECT_EQ(gc.effects().LaneEffect(2)->playCount, before + 1);
        EXPECT_EQ(gc.effects().LaneEffect(1)->playCount, 0);
        EXPECT_EQ(gc.health().health, 16 - 2);
    }
}

TEST(JudgingTest, PerfectBurstsTakeParticlesThatAreFreeASecondLater) {
    JudgingSession j({{1.0f, 2}, {1.3f, 2}, {3.0f, 2}});
    ASSERT_TRUE(j.ok());
    GameController& gc = j.gc();
    auto& in = j.input();
    auto tap = [&](int boxID, int finger) {
        ASSERT_TRUE(j.RunUntilNoteAt(boxID, 0.2f));
        in.Down(finger, j.AtLine(2));
        j.Frame();
        in.Up(finger);
        j.Frame();
    };
    tap(1, 0);
    tap(2, 1);  // 0.3 s later: the first particle is still busy
    ASSERT_EQ(gc.touchEffectPool.activeObjects().size(), 2u);
    const auto first = gc.touchEffectPool.activeObjects()[0];
    EXPECT_NEAR(first->transform().position().x, j.LaneX(2), 1e-4f);
    tap(3, 2);  // over a second after both: one of them again
    EXPECT_EQ(gc.touchEffectPool.activeObjects().size() + gc.touchEffectPool.freeObjects().size(), 2u);
    int bursts = 0;
    for (const auto& ref : gc.touchEffectPool.activeObjects())
        bursts += ref->GetComponent<TouchEffect>()->playCount;
    for (const auto& ref : gc.touchEffectPool.freeObjects())
        bursts += ref->GetComponent<TouchEffect>()->playCount;
    EXPECT_EQ(bursts, 3);
}

// The lane's image sinks while touched: a tap sinks it and brings it back by itself, a hold keeps
// it down until its end, and a dip starts from wherever the image is.
TEST(JudgingTest, ATapDipsItsLaneAndBringsItBackAndAHoldKeepsItDownToItsEnd) {
    JudgingSession j({{1.0f, 1}, {2.0f, 2, true, 0.7f}});
    ASSERT_TRUE(j.ok());
    GameController& gc = j.gc();
    auto& in = j.input();
    auto y = [&](int lane) { return gc.effects().LaneEffect(lane)->transform().localPosition().y; };
    ASSERT_FLOAT_EQ(y(1), 0.0f);

    ASSERT_TRUE(j.RunUntilNoteAt(1, 0.2f));
    in.Down(0, j.AtLine(1));
    j.Frame();
    in.Up(0);
    float lowest = y(1);
    for (int i = 0; i < 6; ++i) {  // 0.1 s down
        j.Frame();
        EXPECT_LE(y(1), lowest + 1e-6f) << "frame " << i;
        lowest = y(1);
    }
    EXPECT_NEAR(lowest, -0.18f, 1e-5f);
    for (int i = 0; i < 12; ++i) j.Frame();  // and back up
    EXPECT_FLOAT_EQ(y(1), 0.0f);
    EXPECT_FALSE(gc.effects().LaneEffect(1)->dipping());

    ASSERT_TRUE(j.RunUntilNoteAt(2, 0.2f));
    in.Down(1, j.AtLine(2));
    j.Frame();
    BoxBase* hold = j.Note(2);
    ASSERT_TRUE(hold && hold->rules.canTouchLong);
    for (int i = 0; i < 20; ++i) j.Frame();
    EXPECT_NEAR(y(2), -0.18f, 1e-5f) << "held: the image stays down";
    ASSERT_TRUE(j.session().RunUntil([&] { return hold->rules.isEnded; }, 120));
    j.Frame();
    EXPECT_LT(y(2), 0.0f);
    EXPECT_GT(y(2), -0.18f) << "the hold's end starts the rise";
    for (int i = 0; i < 12; ++i) j.Frame();
    EXPECT_FLOAT_EQ(y(2), 0.0f);
    in.Up(1);
}

// A wrong tap costs 2 health unless notDie, and plays one of the miss sounds through the sound
// manager, which the sound-effects switch silences.
TEST(JudgingTest, AWrongTapCostsHealthUnlessNotDieAndSoundsUnlessEffectsAreOff) {
    struct Case { bool notDie, effectsOn; int health; bool sound; };
    for (Case c : {Case{false, true, 13, true}, Case{true, true, 15, true},
                   Case{false, false, 13, false}}) {
        SCOPED_TRACE(testing::Message() << c.notDie << c.effectsOn);
        JudgingSession j({{5.0f, 0}});
        ASSERT_TRUE(j.ok());
        GameController& gc = j.gc();
        GameController::notDie = c.notDie;
        AudioManager2::Instance()->EffectOn(c.effectsOn);
        gc.judge().combo = 4;
        j.input().Down(0, j.AtLine(1));
        j.Frame();
        EXPECT_EQ(gc.health().health, c.health);
        EXPECT_EQ(gc.judge().combo, 0);
        EXPECT_EQ(gc.judge().missCount, 0);
        bool played = false;
        for (eng::AudioSource* src : AudioManager2::Instance()->audioSourcesSFX())
            played = played || src->volume() == 0.1f;
        EXPECT_EQ(played, c.sound);
    }
}

// Running out of health starts the lose sequence once, even when two fingers tap wrong in the
// frame that empties the bar; the rest of that frame's fingers are not handled.
TEST(JudgingTest, TheLoseSequenceStartsOnce) {
    JudgingSession j({{6.0f, 0}});
    ASSERT_TRUE(j.ok());
    GameController& gc = j.gc();
    Events events(gc);
    gc.health().health = 1;
    eng::LogCapture log;
    j.input().Down(0, j.AtLine(1)).Down(1, j.AtLine(3));
    j.Frame();
    EXPECT_EQ(gc.gameState(), GameState::GAME_OVER);
    EXPECT_EQ(gc.health().health, 0);
    EXPECT_EQ(events.missOrWrong, 1);
    EXPECT_EQ(gc.effects().LaneEffect(3)->playCount, 0);

    // Another fall below 1 (the bar keeps raising onDie) changes nothing more.
    gc.health().Decrease(1);
    j.Frames(3);
    int starts = 0;
    for (const auto& [level, line] : log.Lines()) starts += line == "PreGameOver";
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(gc.gameUI->replayScreenShown);
}

}  // namespace
