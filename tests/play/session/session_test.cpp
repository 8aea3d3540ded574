// The start gate, what each state does in the frame loop, the chart-time switch and the camera
// turns of the play session.
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/platform/debug_flag.h"
#include "engine/base/log.h"
#include "engine/tween/tween.h"
#include "support/play_fixture.h"

namespace {

using play_test::ChartText;
using play_test::Entry;
using play_test::kDt;
using play_test::PlaySession;

// A stage chart and a silent clip: no decoding, the audio is ready one fixed step after Start.
PlaySession StageSession(std::vector<Entry> entries, float timeMoving = 1.25f,
                         float clipSeconds = 30.0f, const char* song = "nova-reyes_first-light") {
    // Built in the return statement, so the caller's variable is the session itself and nothing is
    // moved. An empty entry list gives a chart without notes, for tests that need only the clock.
    return PlaySession({.songId = song,
                        .timeMoving = timeMoving,
                        .stageChart = ChartText(entries),
                        .stageClipSeconds = clipSeconds});
}

// ---- Start gate ----

TEST(StartGate, WithoutACutSceneTheAudioStartsPlayOnce) {
    PlaySession s;  // the tutorial's own audio: decoded, handed over by the next frame
    GameController& gc = s.gc();
    ASSERT_FALSE(s.clock().CanStartGame());
    // Refused, and the test never asks again: the start seen after the next frame comes from the
    // song clock alone.
    gc.motion().startGame(1);
    EXPECT_FALSE(gc.motion().isStarted) << "refused while the audio loads";
    s.Frame();
    ASSERT_TRUE(s.clock().CanStartGame());
    EXPECT_TRUE(gc.motion().isStarted) << "the song clock started play when the audio was ready";
    ASSERT_TRUE(s.RunUntilPlaying());
    // Another half second of play, so that a second countdown started late would still be counted.
    s.Frames(30);
    EXPECT_EQ(gc.gameUI->startGameCountCalls, 1) << "one countdown";
}

TEST(StartGate, ACutSceneThatEndsAfterTheAudioStartsPlayOnce) {
    PlaySession s;
    GameController& gc = s.gc();
    // Set before the first frame, because that frame hands over the audio and would start play at
    // once.
    gc.isReady = false;  // a start cut-scene runs
    s.Frame();
    ASSERT_TRUE(s.clock().CanStartGame());
    EXPECT_FALSE(gc.motion().isStarted) << "the audio alone does not start play under a cut-scene";
    s.Frames(10);
    gc.motion().OnStartAnimationsDone();
    EXPECT_TRUE(gc.isReady);
    EXPECT_TRUE(gc.motion().isStarted);
    // A second end of the animations must not start play again; the countdown count below stays at
    // 1.
    gc.motion().OnStartAnimationsDone();
    ASSERT_TRUE(s.RunUntilPlaying());
    s.Frames(30);
    EXPECT_EQ(gc.gameUI->startGameCountCalls, 1);
}

// No frame runs in this test, so the audio is still loading throughout. The two calls differ only
// in isReady, and the last check proves that play started without the audio. Mode 1 is refused in
// the same situation.
TEST(StartGate, ModeTwoDoesNotWaitForTheAudioButWaitsForTheCutScene) {
    PlaySession s;
    GameController& gc = s.gc();
    gc.isReady = false;
    gc.motion().startGame(2);
    EXPECT_FALSE(gc.motion().isStarted);
    gc.isReady = true;
    gc.motion().startGame(2);
    EXPECT_TRUE(gc.motion().isStarted);
    EXPECT_FALSE(s.clock().CanStartGame());
}

// ---- The frame loop in each state ----

struct StateCase {
    GameState state;
    bool moves;
    // Whether the finger is taken into judging.touches. That is not the same as being judged:
    // under the tutorial's pause it is taken in, yet gives no wrong tap.
    bool touches;
};

TEST(FrameLoop, OnlyPlayingMovesNotesAndOnlyPlayingAndTutorialPauseHandleTouches) {
    for (const StateCase c : {StateCase{GameState::PLAYING, true, true},
                              {GameState::PAUSE, false, false},
                              {GameState::PREPARING, false, false},
                              {GameState::GAME_OVER, false, false},
                              {GameState::PRE_GAME_OVER, false, false},
                              {GameState::PAUSE_TUTORIAL, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        PlaySession s = StageSession({{2.0f, 0}, {20.0f, 1}});
        GameController& gc = s.gc();
        // Stops when the first note is out. The second, at 20 s, is still far off, so
        // Notes().front() is the same note before and after the frames below.
        ASSERT_TRUE(s.RunUntil([&] { return gc.spawnedCount == 1; }));
        auto& input = eng::ScriptedInput::Install();
        int wrongTaps = 0;
        auto sub = gc.onMissOrWrongTapBox.Subscribe([&](BoxBase*) { ++wrongTaps; });

        // Sets the state directly instead of pausing or losing, so that what differs between the
        // cases is only the frame loop's answer to the state.
        gc.session().SetState(c.state);
        const float container = gc.boxsContainer->transform().localPosition().y;
        const float play = gc.playTime;
        const float noteY = s.Notes().front()->Y();
        // A press on the judge line in an empty lane, a wrong tap in play.
        const eng::Vec2 tap =
            gc.mainCamera->WorldToScreenPoint({gc.defaulBoxPos[3]->transform().position().x,
                                               gc.JudgeLineY(), 0.0f});
        input.Down(0, tap);
        // The finger is never lifted, so after five frames it is still held and a state that
        // handles touches must list exactly one.
        s.Frames(5);
        EXPECT_EQ(gc.boxsContainer->transform().localPosition().y != container, c.moves);
        EXPECT_EQ(gc.playTime != play, c.moves);
        EXPECT_EQ(s.Notes().front()->Y() != noteY, c.moves);
        EXPECT_EQ(gc.judging.touches.size(), c.touches ? 1u : 0u);
        // The tutorial's hold reads fingers for the note under its hand, but judges no press
        // beside it.
        EXPECT_EQ(wrongTaps, c.state == GameState::PLAYING ? 1 : 0);
    }
}

TEST(FrameLoop, TheLeadInClockMustPassItsThresholdStrictly) {
    PlaySession s = StageSession({});
    GameController& gc = s.gc();
    gc.session().SetState(GameState::PLAYING);
    // Half a second below the threshold of 4. The first frame of 0.5 s brings the clock to exactly
    // 4.0, which is not enough; the second passes it and its whole 0.5 s goes into playTime. These
    // values are exact in binary, so the comparisons can be exact too.
    gc.currentTimeMusic = 3.5f;
    s.Frame(0.5f);
    EXPECT_EQ(gc.currentTimeMusic, 4.0f);
    EXPECT_EQ(gc.playTime, 0.0f) << "exactly at the threshold";
    s.Frame(0.5f);
    EXPECT_EQ(gc.playTime, 0.5f);
    EXPECT_FLOAT_EQ(gc.boxsContainer->transform().localPosition().y, -0.5f * gc.boxSpeed());
}

TEST(FrameLoop, TheEndOfTheSongEndsPlay) {
    PlaySession s = StageSession({{1.0f, 0}}, 1.25f, 4.0f);
    // The clip lasts 4 s, and 2000 frames are about 33 s, so the limit is reached only if the end
    // of the song goes unnoticed.
    ASSERT_TRUE(s.RunUntil([&] { return s.gc().gameState() == GameState::PRE_GAME_OVER; }, 2000));
    EXPECT_GT(s.SongPosition(), 3.8f);
    EXPECT_TRUE(s.gc().gameUI->resultScreenShown);
    EXPECT_EQ(s.gc().spawnedCount, 1);
}

// ---- The chart-time switch ----

TEST(ChartTime, FollowsPlayTimeThenTheSongWithoutAJump) {
    // At 60 frames a second 1.25 s and 4 s are whole numbers of frames, 75 and 240, while 2.01 s
    // is 120.6. The last value therefore puts the switch inside a frame, where a jump would show.
    for (float timeMoving : {1.25f, 4.0f, 2.01f}) {
        SCOPED_TRACE(timeMoving);
        PlaySession s = StageSession({}, timeMoving);
        GameController& gc = s.gc();
        ASSERT_TRUE(s.RunUntilPlaying());
        float last = gc.chartTime;
        bool switched = false;
        // 600 frames are 10 s: past the switch even with the longest lead of 4 s, and well before
        // the 30 s clip ends.
        for (int i = 0; i < 600; ++i) {
            s.Frame();
            if (gc.playTime < gc.motion().timeMoving) {
                EXPECT_EQ(gc.chartTime, gc.playTime);
            } else {
                switched = true;
                // The song starts timeMoving seconds after playTime does, so adding it back
                // carries the count on. With a lead of 4 s the song stands near 0 when playTime
                // reaches 4, and both sources give about 4.
                EXPECT_FLOAT_EQ(gc.chartTime, s.SongPosition() + gc.motion().timeMoving);
            }
            // The song starts on a frame, so at the switch the step can be shorter, never longer
            // and never backwards.
            const float step = gc.chartTime - last;
            // Covers the frames before the switch and the one in which it happens, where a shorter
            // step is allowed. After that the song alone drives the chart and a step must be a
            // full frame.
            if (gc.playTime < gc.motion().timeMoving + kDt) {
                EXPECT_GT(step, 0.0f) << "frame " << i;
                EXPECT_LE(step, kDt + 1e-3f) << "frame " << i;
            } else {
                EXPECT_NEAR(step, kDt, 1e-3f) << "frame " << i;
            }
            last = gc.chartTime;
        }
        EXPECT_TRUE(switched);
        EXPECT_TRUE(gc.motion().IsSongStarted());
    }
}

// ---- Camera turns ----

TEST(CameraFocus, TurnsBetweenTheSingersEveryIntervalWhileNoNoteIsHit) {
    PlaySession s = StageSession({});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    gc.focus().focusInterval = 2.0f;
    // Drops the time already counted while the session was getting to play, so the turns fall at
    // about 2, 4 and 6 s of the loop.
    gc.focus().focusTimer = 0.0f;
    Character* my = gc.mapData->myPlayer.Get();
    Character* op = gc.mapData->opPlayer.Get();
    std::vector<Character*> turns;
    std::vector<float> backgroundX;
    // Read before the loop, so the singer already in focus is not counted as a turn.
    Character* current = gc.focus().focusedCharacter.Get();
    for (int i = 0; i < 390; ++i) {  // 6.5 s
        s.Frame();
        if (gc.focus().focusedCharacter.Get() != current) {
            current = gc.focus().focusedCharacter.Get();
            turns.push_back(current);
        }
        // Both samples are taken after a move has finished. Frame 160 is at about 2.7 s, and the
        // first move runs from 2.0 to 2.5 s; frame 280 is at about 4.7 s, after the second move
        // from 4.0 to 4.5 s.
        if (i == 160 || i == 280) backgroundX.push_back(gc.background->transform().position().x);
    }
    EXPECT_EQ(turns, (std::vector<Character*>{my, op, my}));
    // Each move takes 0.5 s and brings the focused singer's focus point to the middle: the
    // stage moves by the singer's own offset from it, the player's way, then the opponent's.
    ASSERT_EQ(backgroundX.size(), 2u);
    // The focus point's position is local to the singer, so the singer's own position is added to
    // get the offset from the middle of the stage. The background must end at the negative of that
    // sum.
    const float myX = my->GetFocusTransform()->localPosition().x + my->transform().localPosition().x;
    const float opX = op->GetFocusTransform()->localPosition().x + op->transform().localPosition().x;
    EXPECT_NEAR(backgroundX[0], -myX, 1e-4f);
    EXPECT_NEAR(backgroundX[1], -opX, 1e-4f);
}

TEST(CameraFocus, AGirlfriendFocusIsFollowedByThePlayer) {
    PlaySession s = StageSession({});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    // A third character, neither myPlayer nor opPlayer, so the turn away from it cannot simply be
    // a swap between the two singers.
    Character* gf = eng::CreateObject("Girlfriend", &gc.mapData->gameObject())->AddComponent<Character>();
    gc.focus().focusInterval = 1.0f;
    gc.focus().FocusCharacter(gf);
    // The interval is 1 s, so the turn is due after about 60 frames and 120 leave room for it.
    ASSERT_TRUE(s.RunUntil([&] { return gc.focus().focusedCharacter.Get() != gf; }, 120));
    EXPECT_EQ(gc.focus().focusedCharacter.Get(), gc.mapData->myPlayer.Get());
}

TEST(CameraFocus, AFocusPointWinsAndNoCharacterCentresAfterStoppingTheMove) {
    PlaySession s = StageSession({});
    GameController& gc = s.gc();
    s.Frame();  // the stage is in place
    Character* op = gc.mapData->opPlayer.Get();
    eng::GameObject* point = eng::CreateObject("focus", &op->gameObject());
    point->transform().SetLocalPosition({0.5f, 1.5f, 0.0f});
    op->focusCameraTranform = point->Self();
    // Taken before the camera moves, because the background's target is the negative of where the
    // point stands now.
    const eng::Vec3 at = point->transform().position();
    gc.focus().FocusCharacter(op);
    // 40 frames are about 0.67 s, enough for the 0.5 s move to finish.
    s.Frames(40);
    const eng::Vec3 bg = gc.background->transform().position();
    EXPECT_NEAR(bg.x, -at.x, 1e-4f) << "the point comes to the middle";
    EXPECT_NEAR(bg.y, -at.y, 1e-4f);

    gc.focus().FocusCharacter(gc.mapData->myPlayer.Get());
    // Only 10 frames, about 0.17 s, so the move to the player is still running when the focus is
    // taken away.
    s.Frames(10);
    gc.focus().FocusCharacter(nullptr);
    EXPECT_EQ(gc.focus().focusTimer, 0.0f);
    EXPECT_FALSE(gc.focus().focusedCharacter);
    // KillTweensOf returns how many tweens it stopped. A count of 2 would mean that the
    // interrupted move still ran and pulled the background against the move to the centre.
    EXPECT_EQ(eng::Tweens::KillTweensOf(gc.background.Get()), 1)
        << "only the move back to the centre runs";
}

// ---- Debug keys and losing ----

class DebugFlag {
public:
    // Remembers the flag it finds and puts it back when the scope ends, also when a failed ASSERT
    // returns early, so one test's setting does not reach the next.
    explicit DebugFlag(bool on) : was_(eng::DebugEnabled()) { eng::SetDebugEnabled(on); }
    ~DebugFlag() { eng::SetDebugEnabled(was_); }

private:
    bool was_;
};

TEST(PauseKeys, PAndEscapePauseAndResumeInEveryBuild) {
    for (const bool debug : {false, true})
        for (const eng::Key key : {eng::Key::P, eng::Key::Escape}) {
            SCOPED_TRACE(testing::Message() << "debug " << debug << " key " << static_cast<int>(key));
            DebugFlag flag(debug);
            PlaySession s = StageSession({{20.0f, 0}});
            GameController& gc = s.gc();
            ASSERT_TRUE(s.RunUntilPlaying());
            auto& in = eng::ScriptedInput::Install();
            // The release gets a frame of its own, so the next call is a new press and not a key
            // still held.
            auto press = [&] {
                in.KeyDown(key);
                s.Frame();
                in.KeyUp(key);
                s.Frame();
            };
            press();
            EXPECT_EQ(gc.gameState(), GameState::PAUSE);
            // Two seconds without a key: a pause must not end by itself.
            s.Frames(120);
            EXPECT_EQ(gc.gameState(), GameState::PAUSE);
            press();
            EXPECT_EQ(gc.gameState(), GameState::PREPARING) << "resumed: the countdown runs";
            press();
            EXPECT_EQ(gc.gameState(), GameState::PAUSE) << "a countdown pauses too";
            press();
            // The last press resumed again, so the countdown has to run out before the tutorial's
            // hold can be set on a song that plays.
            ASSERT_TRUE(s.RunUntilPlaying(400));
            gc.session().SetState(GameState::PAUSE_TUTORIAL);
            press();
            EXPECT_EQ(gc.gameState(), GameState::PAUSE_TUTORIAL) << "the tutorial's hold is its own";
        }
}

TEST(DebugKeys, WorkOnlyWithTheDebugFlagAndNoLaneKeyRunsOne) {
    PlaySession s = StageSession({{20.0f, 0}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    auto& in = eng::ScriptedInput::Install();
    auto press = [&](eng::Key key) {
        in.KeyDown(key);
        s.Frame();
        in.KeyUp(key);
        s.Frame();
    };
    const eng::Key laneKeys[] = {eng::Key::D, eng::Key::F, eng::Key::J, eng::Key::K,
                                 eng::Key::LeftArrow, eng::Key::DownArrow, eng::Key::UpArrow,
                                 eng::Key::RightArrow};
    {
        // Lives only in this block and restores the flag at its end, before the flag is switched
        // on below.
        DebugFlag off(false);
        eng::LogCapture log;
        for (eng::Key k : {eng::Key::N, eng::Key::B, eng::Key::R, eng::Key::E}) press(k);
        EXPECT_EQ(gc.gameState(), GameState::PLAYING);
        EXPECT_FALSE(log.Contains("StartLoadNextLevel"));
    }
    DebugFlag on(true);
    {
        // A new capture for this block, so nothing logged by the presses above can be found in it.
        eng::LogCapture log;
        for (eng::Key k : laneKeys) press(k);
        EXPECT_FALSE(log.Contains("StartLoadNextLevel")) << "a lane press runs no debug action";
        EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    }
    struct Case {
        eng::Key key;
        const char* logged;
    };
    for (const Case c : {Case{eng::Key::N, "NextLevel"}, Case{eng::Key::B, "PreviousLevel"},
                         Case{eng::Key::R, "LoadLevelWithAd"}}) {
        eng::LogCapture log;
        press(c.key);
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    press(eng::Key::E);
    EXPECT_EQ(gc.gameState(), GameState::PRE_GAME_OVER);
}

// E ends a song that plays, and nothing else: not a lost play (the result would stand over the
// game-over panel), an ended song, a pause or a countdown.
TEST(DebugKeys, EEndsOnlyASongThatPlays) {
    DebugFlag on(true);
    struct Case {
        const char* when;
        // Brings a playing session into the situation under test; the state and the result screen
        // are read only after it has run.
        std::function<void(PlaySession&)> reach;
        bool ends;
    };
    const Case cases[] = {
        {"playing", [](PlaySession&) {}, true},
        {"held by the tutorial", [](PlaySession& s) { s.gc().motion().PauseTutorial(); }, true},
        {"paused", [](PlaySession& s) { s.gc().motion().PauseGame(); }, false},
        {"lost", [](PlaySession& s) { s.gc().health().health = 1; s.gc().health().Decrease(1); s.Frame(); }, false},
        {"ended", [](PlaySession& s) { s.gc().flow().EndSong(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        PlaySession s = StageSession({{20.0f, 0}});
        ASSERT_TRUE(s.RunUntilPlaying());
        auto& in = eng::ScriptedInput::Install();
        c.reach(s);
        const GameState before = s.gc().gameState();
        // In some situations the result may already be on screen before the key is pressed, so the
        // check below asks only that E does not add it where it must not.
        const bool resultBefore = s.gc().gameUI->resultScreenShown;
        // Starts after reach, so a message logged while the situation was being set up is not
        // taken for the key's work.
        eng::LogCapture log;
        in.KeyDown(eng::Key::E);
        s.Frame();
        in.KeyUp(eng::Key::E);
        s.Frame();
        EXPECT_EQ(log.Contains("Song end"), c.ends);
        EXPECT_EQ(s.gc().gameState(), c.ends ? GameState::PRE_GAME_OVER : before);
        EXPECT_EQ(s.gc().gameUI->resultScreenShown, c.ends || resultBefore);
    }
}

TEST(Losing, EmptyHealthLosesEverySongButTheTutorial) {
    struct Case {
        const char* song;
        GameState after;
    };
    for (const Case c : {Case{"tutorial", GameState::PLAYING},
                         Case{"nova-reyes_first-light", GameState::GAME_OVER}}) {
        SCOPED_TRACE(c.song);
        PlaySession s = StageSession({{20.0f, 0}}, 1.25f, 30.0f, c.song);
        GameController& gc = s.gc();
        ASSERT_TRUE(s.RunUntilPlaying());
        // A static member, shared by all sessions in the process. It is cleared once the session
        // is running, so nothing done during setup can switch it on again before the health runs
        // out.
        GameController::notDie = false;
        gc.health().health = 1;
        gc.health().Decrease(1);
        // Leaves the frame loop a few frames to act on the empty health. The health is 0 in both
        // cases, so only the song decides whether play goes on.
        s.Frames(3);
        EXPECT_EQ(gc.health().health, 0);
        EXPECT_EQ(gc.gameState(), c.after);
    }
}

}  // namespace
