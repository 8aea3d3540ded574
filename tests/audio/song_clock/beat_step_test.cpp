// The song clock's beats: on scene time while the song position is below 0.1 s, then on the
// song position once the audio is ready; at most one beat per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "song_clock_fixture.h"

namespace song_clock_test {
namespace {

class BeatStepTest : public SongClockTest {
protected:
    void Listen() {
        bpmSub_ = clock_->onBPMTick.Subscribe([this](int bpm) {
            beats.push_back(Now());
            order += "B";
            tempos.push_back(bpm);
        });
        tickSub_ = clock_->onTick.Subscribe([this](int) { order += "T"; });
    }
    long long Now() const { return eng::Time::frameCount() - base; }
    // Frames from now on count from 1.
    void Rebase() { base = eng::Time::frameCount(); }

    std::vector<long long> beats;
    std::vector<int> tempos;
    std::string order;
    long long base = 0;
    eng::Subscription bpmSub_, tickSub_;
};

struct SceneBeatCase {
    int bpm;
    std::vector<long long> frames;  // in the first 80 frames at 60 fps
};

class SceneBeatTest : public BeatStepTest, public testing::WithParamInterface<SceneBeatCase> {};

// Beats when scene time passes 0.225 s (the two offsets) plus whole beats; at 300 bpm a beat is
// shorter than the offsets, so only every second beat is raised.
INSTANTIATE_TEST_SUITE_P(Tempos, SceneBeatTest,
                         testing::Values(SceneBeatCase{120, {14, 44, 74}},
                                         SceneBeatCase{300, {14, 38, 62}}),
                         [](const auto& info) { return std::to_string(info.param.bpm) + "bpm"; });

TEST_P(SceneBeatTest, BeforeTheMusicBeatsFollowSceneTimeAfterTheOffsets) {
    const SceneBeatCase& c = GetParam();
    Init(ChartText(c.bpm, 1, {{{1.0f}}}));
    Listen();
    for (int i = 0; i < 80; ++i) Frame();
    EXPECT_EQ(beats, c.frames);
    std::string expectedOrder;
    for (size_t k = 0; k < c.frames.size(); ++k) expectedOrder += "BT";
    EXPECT_EQ(order, expectedOrder) << "the song's beat event first, then the base clock's";
    EXPECT_EQ(tempos, std::vector<int>(c.frames.size(), c.bpm));
}

TEST_F(BeatStepTest, TheAudioBecomingReadyRaisesABeatInThatFrame) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    Listen();
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(beats, (std::vector<long long>{14}));
    LoadStageClip(Silence(10.0f));
    ASSERT_EQ(session_->startFrames.size(), 1u);
    const long long loaded = session_->startFrames[0];
    ASSERT_LT(loaded, 44);
    for (long long i = Now(); i < 80; ++i) Frame();
    // The counts restart at 0 on load: a beat at once, then the grid of scene time again.
    EXPECT_EQ(beats, (std::vector<long long>{14, loaded, 74}));
}

TEST_F(BeatStepTest, OnceTheSongRunsBeatsFollowItsPositionAndWaitAfterASeekBack) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    LoadStageClip(Silence(10.0f));
    for (int i = 0; i < 30; ++i) Frame();
    Listen();
    clock_->SetTimePlayMusic(1.3f);
    clock_->PlayMusic();
    Rebase();
    for (int i = 0; i < 60; ++i) Frame();
    // Position 1.3 + k/60: a beat at once (1.3167 − 0.225 > 0), then past 1.725 and 2.225 s.
    EXPECT_EQ(beats, (std::vector<long long>{1, 26, 56}));
    ASSERT_NEAR(clock_->GetCurrentTimePlay(), 2.3f, 1e-4f);

    beats.clear();
    clock_->SetTimePlayMusic(1.5f);
    Rebase();
    for (int i = 0; i < 80; ++i) Frame();
    // The count stays at the beat after 2.233 s: nothing until the song passes 2.725 s again.
    EXPECT_EQ(beats, (std::vector<long long>{74}));
}

TEST_F(BeatStepTest, ASongPositionPastTheSwitchGivesNoBeatsUntilTheAudioIsReady) {
    Init(ChartText(120, 1, {{{1.0f}}}));
    LoadStageClip(Silence(10.0f));
    clock_->SetTimePlayMusic(3.0f);
    clock_->SetCanStartGame(false);
    Listen();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_TRUE(beats.empty());
}

TEST_F(BeatStepTest, TempoComesFromTheChartOrElseFallsBackTo120) {
    Init(ChartText(95, 1, {{{1.0f}}}));
    EXPECT_EQ(clock_->bpm, 95);
    // A chart without a usable tempo does not load; the clock still keeps time.
    Init("{\"bpm\": 0, \"track_1\": []}");
    EXPECT_EQ(clock_->bpm, 120);
    Init("not a chart");
    EXPECT_EQ(clock_->bpm, 120);
}

}  // namespace
}  // namespace song_clock_test
