// The countdown and lead-in, pausing and resuming, and the note speed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "audio/music_player.h"
#include "engine/time/time.h"
#include "support/play_fixture.h"

namespace {

using play_test::ChartText;
using play_test::Entry;
using play_test::kDt;
using play_test::PlaySession;

// With no entries the chart has no notes, so only the timing is exercised. Leaving timeMoving
// empty lets the session work it out from the note speed.
PlaySession StageSession(std::vector<Entry> entries, std::optional<float> timeMoving,
                         int bpm = 120, float speedOffset = 0.0f) {
    return PlaySession({.songId = "nova-reyes_first-light",
                        .timeMoving = timeMoving,
                        .chartSpeedOffset = speedOffset,
                        .stageChart = ChartText(entries, bpm, -1, speedOffset),
                        .stageClipSeconds = 30.0f});
}

bool SongPlaying(PlaySession& s) {
    return s.clock().musicPlayer->instrumentalSource()->isPlaying();
}

// Frames from the countdown's start until PLAYING and until the song plays.
struct Timing {
    // Frames count from 1; -1 means it did not happen within the limit.
    int playing = -1;
    int song = -1;
};

Timing RunCountdown(PlaySession& s, int maxFrames = 600) {
    Timing t;
    // The loop runs until the song plays, not until PLAYING, since the lead-in lies between them.
    // PLAYING is looked at first in each frame, so both can be recorded for the same frame.
    for (int f = 1; f <= maxFrames && t.song < 0; ++f) {
        s.Frame();
        if (t.playing < 0 && s.gc().gameState() == GameState::PLAYING) t.playing = f;
        if (t.song < 0 && SongPlaying(s)) t.song = f;
    }
    return t;
}

// Until the countdown has begun: the frame in which play was let start.
void UntilStarted(PlaySession& s) { ASSERT_TRUE(s.RunUntil([&] { return s.gc().motion().isStarted; }, 60)); }

TEST(Countdown, AnOrdinaryStartPlaysAfterTheCountdownAndTheLeadIn) {
    // The song follows PLAYING by timeMoving. Up to 3 s, the countdown shrinks so that both waits
    // together fill 3 s: 1.75 + 1.25. At 4.0 the countdown is 1 s and the song starts at 5 s.
    struct Case {
        float timeMoving;
        float playingAt;  // seconds after the countdown began
        float songAt;
    };
    for (const Case c : {Case{1.25f, 1.75f, 3.0f}, {4.0f, 1.0f, 5.0f}, {3.0f, 0.0f, 3.0f}}) {
        SCOPED_TRACE(c.timeMoving);
        PlaySession s = StageSession({}, c.timeMoving);
        UntilStarted(s);
        const Timing t = RunCountdown(s);
        // The countdown begins at the end of the frame that started it.
        EXPECT_NEAR(t.playing * kDt, c.playingAt, kDt * 1.01f);
        // A frame is the finest step that can be observed, so the result may be off by one frame;
        // the extra hundredth absorbs float rounding.
        EXPECT_NEAR(t.song * kDt, c.songAt, kDt * 1.01f);
        EXPECT_EQ(s.gc().currentTimeMusic > 4.0f, true);
    }
}

TEST(Countdown, ANewCountdownReplacesTheOneRunning) {
    PlaySession s = StageSession({}, 1.25f);
    UntilStarted(s);
    s.Frames(60);  // 1 s into the first countdown
    s.gc().motion().StartCountdown(false);
    s.Frames(60);  // 2 s: the first one would have set PLAYING at 1.75 s
    EXPECT_EQ(s.gc().gameState(), GameState::PREPARING);
    const Timing t = RunCountdown(s);
    // RunCountdown starts counting from its own call, so the 60 frames the new countdown had
    // already run are added back.
    EXPECT_NEAR((t.playing + 60) * kDt, 1.75f, kDt * 1.01f);
}

TEST(Pause, APauseDuringEitherWaitKeepsPlayPausedAndTheSongSilent) {
    // With a timeMoving of 1.25, PLAYING comes at 1.75 s and the song at 3 s. 30 frames is 0.5 s
    // and 130 is about 2.17 s, so one pause falls in each wait.
    for (int waitFrames : {30, 130}) {  // in the countdown's wait; in the lead-in's wait
        SCOPED_TRACE(waitFrames);
        PlaySession s = StageSession({}, 1.25f);
        UntilStarted(s);
        s.Frames(waitFrames);
        s.gc().motion().PauseGame();
        EXPECT_EQ(s.gc().gameState(), GameState::PAUSE);
        // Long enough for both waits to have run out, had the pause not stopped them.
        s.Frames(400);
        EXPECT_EQ(s.gc().gameState(), GameState::PAUSE);
        EXPECT_FALSE(SongPlaying(s));
        EXPECT_EQ(s.SongPosition(), 0.0f);
    }
}

TEST(Pause, PauseActsOnlyWhilePlayingOrCountingDownAndResumeOnlyFromPause) {
    PlaySession s;  // the tutorial: its audio reaches the song clock in the next frame
    GameController& gc = s.gc();
    gc.motion().PauseGame();
    EXPECT_EQ(gc.gameState(), GameState::PREPARING) << "no countdown runs yet";
    gc.motion().ResumeGame();
    EXPECT_EQ(gc.gameState(), GameState::PREPARING);
    EXPECT_FALSE(gc.motion().isStarted) << "not paused: nothing to resume";
    ASSERT_TRUE(s.RunUntilSongStarted());
    // In these states neither call may do anything: a pause would hide the state and a resume
    // would restart play from it.
    for (GameState other : {GameState::GAME_OVER, GameState::PRE_GAME_OVER, GameState::PAUSE_TUTORIAL}) {
        gc.session().SetState(other);
        gc.motion().PauseGame();
        EXPECT_EQ(gc.gameState(), other);
        gc.motion().ResumeGame();
        EXPECT_EQ(gc.gameState(), other);
    }
}

TEST(Pause, ResumingBeforePlayTimeRanRepeatsTheLeadInAndLaterPlaysOnAfterThreeSeconds) {
    {
        // Paused in the countdown, before any play time ran: resuming runs the whole start again,
        // with the same 1.75 s and 3 s as a first start.
        PlaySession s = StageSession({}, 1.25f);
        UntilStarted(s);
        s.Frames(30);
        s.gc().motion().PauseGame();
        s.Frames(10);
        s.gc().motion().ResumeGame();
        EXPECT_EQ(s.gc().gameState(), GameState::PREPARING);
        s.Frame();  // the countdown begins at the end of this frame
        const Timing t = RunCountdown(s);
        EXPECT_NEAR(t.playing * kDt, 1.75f, kDt * 1.01f);
        EXPECT_NEAR(t.song * kDt, 3.0f, kDt * 1.01f);
    }
    {
        // Paused after the song began: there is no lead-in left to repeat, so the countdown takes
        // the full 3 s and the song continues in the very frame that sets PLAYING.
        PlaySession s = StageSession({}, 1.25f);
        ASSERT_TRUE(s.RunUntilSongStarted());
        s.Frames(60);
        s.gc().motion().PauseGame();
        const float at = s.SongPosition();
        s.Frames(10);
        s.gc().motion().ResumeGame();
        // This frame begins the countdown and is left out of the count, as in the block above.
        s.Frame();
        const Timing t = RunCountdown(s);
        EXPECT_NEAR(t.playing * kDt, 3.0f, kDt * 1.01f);
        EXPECT_EQ(t.song, t.playing) << "the song plays on with PLAYING";
        EXPECT_NEAR(s.SongPosition(), at, 1e-4f) << "from where it was paused";
        // The frame that set PLAYING had not yet moved the song on; the next one advances it by
        // one frame's time.
        s.Frame();
        EXPECT_NEAR(s.SongPosition(), at + kDt, 1e-4f);
    }
}

TEST(Pause, APauseDuringTheLeadInKeepsTheSongWithTheNotes) {
    // Notes due before the lead-in ends, spawned while the song is still silent.
    PlaySession s = StageSession({{1.0f, 0}, {2.0f, 1}, {3.0f, 2}, {5.0f, 3}}, 4.0f);
    GameController& gc = s.gc();
    // The first second is countdown and the next four are lead-in, so at 1.5 s of play time the
    // notes are moving but the song is silent.
    ASSERT_TRUE(s.RunUntil([&] { return gc.playTime > 1.5f; }, 600));
    ASSERT_FALSE(gc.motion().IsSongStarted());
    gc.motion().PauseGame();
    // A pause of 0.75 s is many times the tolerance below, so counting it towards either the notes
    // or the song would show.
    s.Frames(45);
    gc.motion().ResumeGame();

    std::map<int, float> crossedAt;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            // Records the song position in the first frame a note is at or under the judge line;
            // later frames leave the entry as it is.
            for (BoxBase* box : s.Notes())
                if (!crossedAt.count(box->rules.boxID) && box->Y() <= gc.JudgeLineY())
                    crossedAt[box->rules.boxID] = s.SongPosition();
            return crossedAt.size() == 4;
        },
        1200));
    // Notes reach the line later than their chart time by these two constants, so the same offset
    // applies to all four.
    const float offset = GameConstants::DTPMUSIC + GameConstants::DTCDEF;
    const float due[] = {1.0f, 2.0f, 3.0f, 5.0f};
    // Ids follow the order of the entries, starting at 1.
    for (int id = 1; id <= 4; ++id)
        EXPECT_NEAR(crossedAt[id], due[id - 1] + offset, kDt + 1e-3f) << "note " << id;
}

TEST(Pause, LeavingTheAppPausesPlayOrACountdownAndComingBackNeverResumesByItself) {
    PlaySession s = StageSession({}, 1.25f);
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilSongStarted());
    // The first round ends with a resume, so the second one leaves the app while that countdown is
    // still running.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "playing" : "counting down");
        s.engine().SetApplicationPaused(true);
        EXPECT_EQ(gc.gameState(), GameState::PAUSE);
        EXPECT_FALSE(SongPlaying(s));
        s.engine().SetApplicationPaused(false);
        // 5 s is longer than the 3 s countdown, so a resume started by coming back would have
        // reached PLAYING by now.
        s.Frames(300);
        EXPECT_EQ(gc.gameState(), GameState::PAUSE) << "waits for the player";
        EXPECT_FALSE(SongPlaying(s));
        gc.motion().ResumeGame();
        EXPECT_EQ(gc.gameState(), GameState::PREPARING) << "the player resumes: a countdown";
    }
    ASSERT_TRUE(s.RunUntilPlaying(400));
    EXPECT_TRUE(SongPlaying(s));
}

TEST(Speed, BoxSpeedIsBaseAndChartSpeedTimesDifficultyAndBoosts) {
    // The box speed is (8 + chart speed) x difficulty x boosts, with 0.8 for slow down and 2 for
    // speed up. Both at once give 10 x 0.8 x 2 = 16, and hard with speed up gives 8 x 1.15 x 2 =
    // 18.4. A sum of 0 or less falls back to 8, since the travel time is distance divided by
    // speed.
    struct Case {
        float chartSpeed;
        DifficultMode difficulty;
        bool slowDown, speedUp;
        float boxSpeed;
    };
    // First Light: speed multiples 0.9 easy, 1.0 normal, 1.15 hard.
    for (const Case c : {Case{2.0f, DifficultMode::normal, false, false, 10.0f},
                         {2.0f, DifficultMode::normal, true, true, 16.0f},
                         {0.0f, DifficultMode::easy, false, false, 7.2f},
                         {0.0f, DifficultMode::hard, false, true, 18.4f},
                         {-8.0f, DifficultMode::normal, false, false, 8.0f},  // 0: back to DBSPEED
                         {-10.0f, DifficultMode::normal, false, false, 8.0f}}) {
        SCOPED_TRACE(c.boxSpeed);
        PlaySession s = StageSession({}, std::nullopt, 120, c.chartSpeed);
        GameController& gc = s.gc();
        s.levels().gameDifficultMode = c.difficulty;
        s.levels().isBoostSpeedDown = c.slowDown;
        s.levels().isBoostSpeedUp = c.speedUp;
        // The difficulty and boosts were changed after the session was built, so the speed has to
        // be worked out again to include them.
        gc.motion().resetSpeed();
        EXPECT_FLOAT_EQ(gc.boxSpeed(), c.boxSpeed);
        EXPECT_FLOAT_EQ(gc.motion().timeMoving, gc.motion().distanceMoving / c.boxSpeed);
        EXPECT_FLOAT_EQ(gc.motion().GetSpeedRate(), c.boxSpeed / 8.0f);
    }
}

TEST(Speed, GameSpeedChangesTimeAndTheSongAlike) {
    PlaySession s = StageSession({}, 1.25f);
    GameController& gc = s.gc();
    // The call returns whether the speed changed: 1.0 is already in force, and 0 or a negative
    // speed is refused and leaves the time scale at 1.
    EXPECT_FALSE(gc.motion().changeGameSpeed(1.0f));
    EXPECT_FALSE(gc.motion().changeGameSpeed(0.0f));
    EXPECT_FALSE(gc.motion().changeGameSpeed(-1.0f));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gc.motion().changeGameSpeed(1.5f));
    EXPECT_EQ(gc.motion().timeScale, 1.5f);
    EXPECT_EQ(eng::Time::timeScale(), 1.5f);
    EXPECT_EQ(s.clock().musicPlayer->instrumentalSource()->pitch(), 1.5f);
    EXPECT_FALSE(gc.motion().changeGameSpeed(1.5f));
    // The countdown runs on game time: PLAYING 1.75 s of game time after it began.
    UntilStarted(s);
    const Timing t = RunCountdown(s);
    // Each frame covers 1.5 times as much game time, so PLAYING comes after about 70 frames
    // instead of 105, and the tolerance of one frame grows by the same factor.
    EXPECT_NEAR(t.playing * kDt * 1.5f, 1.75f, kDt * 1.5f * 1.01f);
}

}  // namespace
