// The plain beat clock, its listeners, and the trigger components.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/bpm_tick.h"
#include "audio/do_trigger.h"
#include "audio/sound_manager.h"
#include "audio/time_music_trigger.h"
#include "song_clock_fixture.h"

namespace song_clock_test {
namespace {

// Keeps the bpm passed with each beat, so a test can check both how many beats reached this
// listener and the tempo they carried.
class Counter : public eng::Component, public ITickable {
public:
    void Tick(int bpm) override { ticks.push_back(bpm); }
    std::vector<int> ticks;
};

class BeatClockTest : public testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        engine_ = std::make_unique<eng::Engine>();
    }
    // The engine goes first, so components that are destroyed with it still run while the settings
    // store is installed.
    void TearDown() override {
        engine_.reset();
        eng::SetSettings(nullptr);
    }
    // The tempo is set before any frame runs, so the clock already has it when it starts. Each
    // beat is stored as the frame number it came in, which lets a test compare beats with exact
    // frames.
    BPMTick* Clock(int bpm) {
        auto* c = eng::CreateObject("clock")->AddComponent<BPMTick>();
        c->bpm = bpm;
        sub_ = c->onTick.Subscribe([this](int) { beats.push_back(eng::Time::frameCount()); });
        return c;
    }
    std::unique_ptr<eng::Engine> engine_;
    std::vector<long long> beats;
    // Outlives the clock: the engine is destroyed in TearDown, and this handle is released only
    // with the fixture.
    eng::Subscription sub_;
};

// The first beat is due at time 0. Later ones are measured from the grid, not from the frame that
// raised the last beat, so lateness does not add up: the gaps are 9 - 1 = 8, then 9, then 8
// frames.
TEST_F(BeatClockTest, BeatsOnTheFirstFrameThenEveryBeatOfScaledTime) {
    Clock(100);  // 0.6 s a beat
    // Frames of 0.07 s: past 0.6 s at 0.63, past 1.2 s at 1.26, past 1.8 s at 1.82.
    for (int i = 0; i < 30; ++i) engine_->Frame(0.07f);
    EXPECT_EQ(beats, (std::vector<long long>{1, 9, 18, 26}));

    beats.clear();
    // The 120 frames cover 2 s of unscaled time, more than three beats, so a clock that ignored
    // the scale would be caught.
    eng::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 120; ++i) engine_->Frame(1.0f / 60);
    EXPECT_TRUE(beats.empty()) << "a frozen time scale holds the beats";
}

TEST_F(BeatClockTest, ALongFrameRaisesOneBeatAndTheNextFollowsOnTheGrid) {
    BPMTick* c = Clock(100);
    // 1.5 s passes the beats due at 0, 0.6 and 1.2 s. One is raised and the other two are dropped,
    // so nextBeat is 3 and the next beat is due at 3 * 0.6 = 1.8 s.
    engine_->Frame(1.5f);
    EXPECT_EQ(beats.size(), 1u);
    EXPECT_EQ(c->nextBeat, 3);
    engine_->Frame(0.25f);  // 1.75 s
    EXPECT_EQ(beats.size(), 1u);
    engine_->Frame(0.25f);  // 2.0 s, past 1.8 s
    EXPECT_EQ(beats.size(), 2u);
}

TEST_F(BeatClockTest, WithoutATempoThereAreNoBeats) {
    Clock(0);
    for (int i = 0; i < 30; ++i) engine_->Frame(1.0f / 60);
    EXPECT_TRUE(beats.empty());
}

TEST_F(BeatClockTest, TheFirstListenerOfEachListedObjectIsSubscribedWhenTheClockStarts) {
    auto* two = eng::CreateObject("two");
    Counter* first = two->AddComponent<Counter>();
    Counter* second = two->AddComponent<Counter>();
    auto* plain = eng::CreateObject("plain");
    auto* gone = eng::CreateObject("gone");
    gone->AddComponent<Counter>();
    auto* late = eng::CreateObject("late");
    Counter* lateCounter = late->AddComponent<Counter>();
    auto* dies = eng::CreateObject("dies");
    Counter* dying = dies->AddComponent<Counter>();

    BPMTick* c = Clock(120);
    // The entries cover an object with two listeners, a null, an object without a listener, one
    // destroyed before the clock starts and one whose listener is destroyed after it.
    c->listTick = {two->Self(), nullptr, plain->Self(), gone->Self(), dies->Self()};
    eng::Destroy(gone);
    engine_->Frame(1.0f / 60);  // starts the clock and raises its first beat
    c->listTick.push_back(late->Self());
    eng::Destroy(dying);
    // The clock reaches about 1.017 s, past the beats at 0.5 and 1.0 s, but a frame raises at most
    // one, so first ends with two ticks and not three.
    engine_->Frame(1.0f);

    EXPECT_EQ(first->ticks, (std::vector<int>{120, 120}));
    EXPECT_TRUE(second->ticks.empty());
    EXPECT_TRUE(lateCounter->ticks.empty()) << "read only when the clock starts";

    eng::Destroy(&c->gameObject());
    engine_->Frame(1.0f / 60);
    EXPECT_EQ(first->ticks.size(), 2u);
}

TEST_F(BeatClockTest, AnAnimationTriggerSetsOnlyAnimatorsThatDeclareTheName) {
    auto* a = eng::CreateObject("a")->AddComponent<eng::Animator>();
    a->AddParameter("other", eng::AnimatorParameterType::Trigger);
    auto* b = eng::CreateObject("b")->AddComponent<eng::Animator>();
    b->AddParameter("beat", eng::AnimatorParameterType::Trigger);
    auto* holder = eng::CreateObject("tick");
    auto* tick = holder->AddComponent<AnimationTick>();
    tick->triggerName = "beat";
    // The null comes first and the animator without the name second, so neither may end the loop
    // before b is reached.
    tick->animators = {nullptr, a->Self<eng::Animator>(), b->Self<eng::Animator>()};

    BPMTick* c = Clock(120);
    c->listTick = {holder->Self()};
    engine_->Frame(1.0f / 60);
    EXPECT_FALSE(a->IsTriggerSet("beat"));
    EXPECT_FALSE(a->IsTriggerSet("other"));
    EXPECT_TRUE(b->IsTriggerSet("beat")) << "a beat reaches the trigger through Tick";
}

TEST_F(BeatClockTest, ASoundTriggerPlaysEachOfItsClipsAsAnEffect) {
    auto* t = eng::CreateObject("sounds")->AddComponent<PlaySoundTrigger>();
    t->listAudioClip = {Silence(1.0f), Silence(1.0f)};
    // Called directly with no frame run, so both one-second clips are still playing when the
    // sources are counted.
    t->Trigger();
    int playing = 0;
    for (auto* s : AudioManager2::Instance()->audioSourcesSFX()) playing += s->isPlaying();
    EXPECT_EQ(playing, 2);
}

// Stores the frame of each firing, so comparing two recorders shows whether they fired in the same
// frame.
class Recorder : public DoTrigger {
public:
    void Trigger() override { fires.push_back(eng::Time::frameCount()); }
    std::vector<long long> fires;
};

TEST_F(BeatClockTest, ATimedTriggerFiresOnceWhenTheSongIsPastItsTime) {
    auto* music = eng::CreateObject("Music");
    auto* player = music->AddComponent<MusicPlayer>();
    auto* clock = music->AddComponent<MusicController>();
    player->LoadSongAudio(MakeSong(), Silence(20.0f));

    auto* holder = eng::CreateObject("triggers");
    Recorder* first = holder->AddComponent<Recorder>();
    Recorder* second = holder->AddComponent<Recorder>();
    auto* timed = holder->AddComponent<TimeMusicTrigger>();
    timed->timeTrigger = 10.0f;
    timed->listTrigger = {first->Self<DoTrigger>(), nullptr, second->Self<DoTrigger>()};

    // The song is not playing yet, so the frame below leaves it at exactly 10 s and tests the
    // strict comparison.
    clock->SetTimePlayMusic(10.0f);
    engine_->Frame(1.0f / 60);
    EXPECT_TRUE(first->fires.empty()) << "exactly 10 s is not past it";
    clock->PlayMusic();
    engine_->Frame(1.0f / 60);
    EXPECT_EQ(first->fires.size(), 1u);
    // Equal lists mean the same frame for both, with the null entry between them stepped over.
    EXPECT_EQ(second->fires, first->fires);
    // Going back before 10 s and then beyond it would fire again if the trigger re-armed when the
    // song rewinds.
    clock->SetTimePlayMusic(0.0f);
    engine_->Frame(1.0f / 60);
    clock->SetTimePlayMusic(15.0f);
    engine_->Frame(1.0f / 60);
    EXPECT_EQ(first->fires.size(), 1u) << "never re-armed";
}

TEST_F(BeatClockTest, ATimedTriggerWaitsWhileThereIsNoSongClock) {
    auto* music = eng::CreateObject("Music");
    auto* player = music->AddComponent<MusicPlayer>();
    auto* clock = music->AddComponent<MusicController>();
    player->LoadSongAudio(MakeSong(), Silence(20.0f));
    // The song is already past the 1 s trigger time, so only the loss of the clock can hold the
    // trigger back.
    clock->SetTimePlayMusic(5.0f);

    auto* holder = eng::CreateObject("triggers");
    Recorder* r = holder->AddComponent<Recorder>();
    auto* timed = holder->AddComponent<TimeMusicTrigger>();
    timed->timeTrigger = 1.0f;
    timed->listTrigger = {r->Self<DoTrigger>()};

    EXPECT_EQ(MusicController::current.Get(), clock);
    eng::Destroy(clock);
    EXPECT_FALSE(MusicController::current) << "the clock's handle reads absent";
    engine_->Frame(1.0f / 60);
    EXPECT_TRUE(r->fires.empty());
    // Waiting does not use up the single firing; the trigger stays pending.
    EXPECT_FALSE(timed->fired);
}

}  // namespace
}  // namespace song_clock_test
