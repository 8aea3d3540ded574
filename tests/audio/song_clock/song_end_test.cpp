// Loading the song through the clock, the end of the song, the stars, and the tempo of a
// player's own song.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "engine/base/log.h"
#include "song_clock_fixture.h"

namespace song_clock_test {
namespace {

using SongEndTest = SongClockTest;

// The two limits follow from the 120 s length: the end lies at 120 - 2/60 - 0.1 = 119.8667 s, and
// notes stop one second before it, at 118.8667 s. Starting at 118.005 s, frame 51 stands at
// 118.855 s and frame 52 at 118.872 s, and a minute's sixtieth part later frames 111 and 112
// straddle the end in the same way. The odd .005 keeps every position clear of both limits, so
// rounding can't move the result by a frame.
TEST_F(SongEndTest, TheEndComesTwoFramesAndATenthBeforeTheClipEndsAndNotesStopASecondEarlier) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    // 12 kHz: one 1/60 s frame is exactly 200 clip frames, so positions are 118.005 + k/60.
    LoadStageClip(Silence(120.0f, 12000));
    clock_->SetTimePlayMusic(118.005f);
    clock_->PlayMusic();
    int notesOff = -1, ended = -1;
    // The loop leaves at the first end it sees. The bound of 130 frames runs past the clip's 120
    // s, so a clock that never ends gives a failed check instead of a hang.
    for (int k = 1; k <= 130 && ended < 0; ++k) {
        Frame();
        const bool end = clock_->CheckEndSong();
        // The -1 guard keeps the first frame without notes; later frames must not overwrite it.
        if (notesOff < 0 && !clock_->CanGenerateNextNote()) notesOff = k;
        if (end) ended = k;
    }
    // Notes stop once the position passes 118.8667 s; the song ends from 119.8667 s.
    EXPECT_EQ(notesOff, 52) << "118.855 s still takes notes, 118.872 s does not";
    EXPECT_EQ(ended, 112) << "119.855 s plays on, 119.872 s is the end";
    // The position is read after the pause and compared exactly below, since a paused song may not
    // drift by even a fraction of a frame. The end must also stay reported when asked again,
    // rather than being a one-time event.
    const float at = clock_->GetCurrentTimePlay();
    EXPECT_FALSE(player_->instrumentalSource()->isPlaying()) << "the end pauses the music";
    Frame();
    EXPECT_EQ(clock_->GetCurrentTimePlay(), at);
    EXPECT_TRUE(clock_->CheckEndSong());
}

// With a length of 0 the end limit would lie before position 0, so a clock without a clip has to
// be told apart from one whose song is over.
TEST_F(SongEndTest, WhileNothingIsLoadedTheSongNeverEnds) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FALSE(clock_->CheckEndSong());
    }
    EXPECT_TRUE(clock_->CanGenerateNextNote());
    EXPECT_EQ(player_->GetLength(), 0.0f);
}

TEST_F(SongEndTest, StarsGrowWithTheShareOfTheSongPlayed) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    EXPECT_EQ(clock_->GetGameStarByNotePass(0), 0) << "no song length yet";
    LoadStageClip(Silence(100.0f, 8000));
    ASSERT_FLOAT_EQ(clock_->totalTime(), 100.0f);
    struct Case {
        float position;
        int stars;
    };
    // (position + 1) / length: above 99 %, 60 %, 30 %; 98 s is exactly 99 %.
    for (const Case& c : {Case{20.0f, 0}, {40.0f, 1}, {70.0f, 2}, {98.0f, 2}, {98.5f, 3}}) {
        // With a length of 100 s the rows give 21 %, 41 %, 71 %, 99 % and 99.5 %. The limits are
        // exclusive, which is why 98 s still earns two stars.
        clock_->SetTimePlayMusic(c.position);
        // The argument is the same in each row, so the stars change here with the position alone.
        EXPECT_EQ(clock_->GetGameStarByNotePass(12345), c.stars) << c.position;
    }
}

TEST_F(SongEndTest, AStageClipStartsTheSessionOnceAFixedStepLater) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    eng::LogCapture log;
    session_->music.musicInst = Silence(3.0f);
    clock_->LoadMusic(song_, session_->music);
    EXPECT_FALSE(clock_->CanStartGame()) << "not within the call";
    EXPECT_TRUE(session_->startModes.empty());
    // The start is awaited rather than tied to a frame count. ASSERT ends the test if it doesn't
    // come within the limit, as the checks below depend on it.
    ASSERT_TRUE(engine_->RunUntil([&] { return !session_->startModes.empty(); }, kDt, 5));
    EXPECT_EQ(session_->startModes, (std::vector<int>{1}));
    EXPECT_TRUE(clock_->CanStartGame());
    EXPECT_TRUE(clock_->CanGenerateNextNote());
    EXPECT_FLOAT_EQ(clock_->totalTime(), 3.0f);
    EXPECT_TRUE(log.Contains("SongAudioLoadFinished"));
    EXPECT_TRUE(log.Contains("totalTime :: 3"));
    // More frames run so that a start repeated on a later step would show up in startModes.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(session_->startModes.size(), 1u) << "started once";
}

TEST_F(SongEndTest, AnAudioErrorIsLoggedAndTheSessionIsNotStarted) {
    // No stage clip and no such file anywhere.
    auto song = MakeSong(true);
    song->id = "no-such-song";
    Init(ChartText(120, 1, {{{1.0f}}}), DifficultMode::normal, song);
    eng::LogCapture log;
    clock_->LoadMusic(song, session_->music);
    // Several frames pass before the checks, so a start that came late would be caught as well.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "SongAudioLoadError"));
    EXPECT_FALSE(clock_->CanStartGame());
    EXPECT_TRUE(session_->startModes.empty());
}

TEST_F(SongEndTest, AfterDisposeALaterLoadNoLongerReachesTheClock) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    LoadStageClip(Silence(2.0f));
    clock_->Dispose();
    // The first load left its marks, so the flag is cleared here; if it turns true again, the
    // second load must have reached the clock.
    clock_->SetCanStartGame(false);
    // The player is loaded directly, without the clock. loadCompleted() then proves that the load
    // did finish, so the flag isn't false merely because nothing happened.
    player_->LoadSongAudio(song_, Silence(1.0f));
    EXPECT_TRUE(player_->loadCompleted());
    EXPECT_FALSE(clock_->CanStartGame());
    EXPECT_EQ(session_->startModes.size(), 1u);
}

TEST_F(SongEndTest, ADestroyedSessionIsNoLongerTold) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    int told = 0;
    // The count lives in the test because the session's own startModes can't be read once the
    // session is destroyed.
    session_->toldOutside = &told;
    eng::Destroy(&session_->gameObject());
    clock_->LoadMusic(song_, StageMusic{Silence(2.0f), nullptr});
    ASSERT_TRUE(engine_->RunUntil([&] { return clock_->CanStartGame(); }, kDt, 5));
    EXPECT_EQ(told, 0) << "its connection ended with it";
}

TEST_F(SongEndTest, TheChartFollowsTheDifficulty) {
    // The charts stand in the order easy, normal, hard and differ in tempo, so the tempo tells
    // which one was taken.
    session_->charts = {ChartText(101, 1, {{{1.0f}}}), ChartText(102, 1, {{{1.0f}}}),
                        ChartText(103, 1, {{{1.0f}}})};
    // The first element names its type, which fixes the type of the list; the plain braces after
    // it are converted to that pair.
    for (auto [mode, bpm] : {std::pair{DifficultMode::easy, 101}, {DifficultMode::normal, 102},
                             {DifficultMode::hard, 103}}) {
        clock_->Init(MakeSong(), mode, session_->StageCharts());
        EXPECT_EQ(clock_->levelData().bpm, bpm);
        EXPECT_EQ(clock_->bpm, bpm);
    }
}

// A player's own song: the level controller holds its clip and its analysis.
class CustomSongTest : public SongClockTest {
protected:
    void SetUp() override {
        SongClockTest::SetUp();
        levels_ = eng::CreateObject("LevelController")
                      ->AddComponent<LevelController>(std::make_shared<SongData>());
        levels_->customSongData = std::make_shared<RhythmData>();
    }
    // Not owned here: the component belongs to the object made in SetUp.
    LevelController* levels_ = nullptr;
};

TEST_F(CustomSongTest, TheTempoIsTheFirstDetectedBeatsElse120NeverTheStageChartsTempo) {
    struct Case {
        std::optional<float> firstBeatBpm;  // none: no beat detected
        int bpm;
    };
    // The tempo is cut to a whole number, 97.8 to 97. A beat of 0.4 would become 0, and zero,
    // negative, NaN or values too big for an int can't serve as a tempo, so these fall back to
    // 120.
    for (const Case& c : {Case{97.8f, 97}, {std::nullopt, 120}, {0.4f, 120}, {0.0f, 120},
                          {-60.0f, 120}, {NAN, 120}, {1e30f, 120}}) {
        levels_->customSongData = std::make_shared<RhythmData>(
            c.firstBeatBpm ? eng::RhythmAnalysis::FromLists({}, {0.5f, 1.1f}, *c.firstBeatBpm)
                           : eng::RhythmAnalysis());
        // The chart's 130 matches no expected value, so a tempo taken from it would fail every
        // row. The analysis has to be in place before this call, which settles the tempo.
        Init(ChartText(130, 1, {{{1.0f}}}));
        EXPECT_EQ(clock_->bpm, c.bpm) << (c.firstBeatBpm ? *c.firstBeatBpm : -1.0f);
    }
}

TEST_F(CustomSongTest, ItsClipStartsTheSessionBeforeLoadMusicReturns) {
    levels_->customAudioClip = Silence(4.0f);
    session_->music.musicInst = Silence(9.0f);  // the stage's clip is not used
    auto song = MakeSong(true);
    Init(ChartText(120, 1, {{{1.0f}}}), DifficultMode::normal, song);
    // No frame runs between this call and the checks, unlike with a stage clip, whose start comes
    // a step later. The lengths 4 s and 9 s tell which clip was loaded.
    clock_->LoadMusic(song, session_->music);
    EXPECT_EQ(session_->startModes, (std::vector<int>{1}));
    EXPECT_TRUE(clock_->CanStartGame());
    EXPECT_FLOAT_EQ(clock_->totalTime(), 4.0f);
    EXPECT_FALSE(player_->playsVocal());
    EXPECT_TRUE(song->hasVocal) << "the shared song record is left alone";
}

}  // namespace
}  // namespace song_clock_test

namespace song_clock_test {
namespace {

TEST_F(SongEndTest, WithoutStageChartsTheBuiltInChartOfTheDifficultyIsWalked) {
    eng::LogCapture log;
    auto song = MakeSong(true);
    song->id = "dex-orion_gravity-well";
    song_ = song;
    clock_->Init(song, DifficultMode::hard, session_->StageCharts());
    EXPECT_TRUE(log.Contains("Load file name dex-orion_gravity-well-hard"));
    const ChartData& chart = clock_->levelData();
    // ASSERT, because the lines below index the first segment and group.
    ASSERT_FALSE(chart.segments.empty()) << "built-in content missing";
    EXPECT_EQ(clock_->bpm, chart.bpm);
    const float first = chart.segments[0].notes[0][0].start_time;
    // Addresses are compared: the clock hands out a pointer into its own chart, not a copy, and a
    // group is due at exactly its start time.
    EXPECT_EQ(clock_->getNextNotes(false, first), &chart.segments[0].notes[0]);
}

}  // namespace
}  // namespace song_clock_test
