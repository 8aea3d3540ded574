// The audio source contract, on the null device (manual clock, exact) and on SDL's device with
// its dummy driver (real time: short waits, tolerant bounds).
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/desktop/sdl_audio_device.h"
#include "engine/audio/audio_test_clips.h"
#include "engine/engine.h"

namespace {

using audio_test::Constant;
using audio_test::Ramp;
using eng::AudioSource;

// Null leaves the engine's own device in place, where time passes through Frame; Sdl replaces it
// with a device that mixes on a thread of its own in real time.
enum class Device { Null, Sdl };

// Each TEST_P runs once per device, so a check has to hold on both: exact where the position
// cannot move, through ExpectTime or a lower bound where the SDL device may mix a buffer between
// two calls.
class AudioSourceContract : public testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        // The engine comes first: the calls below to Audio, SetAudioDevice and CreateObject work
        // on what it sets up.
        engine_ = std::make_unique<eng::Engine>();
        if (GetParam() == Device::Sdl) {
            // Has to be set before the device opens. The last argument, 0, keeps a driver that the
            // environment already names.
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            std::string error;
            auto dev = eng::SdlAudioDevice::Open(eng::Audio(), 48000, 512, &error);
            ASSERT_NE(dev, nullptr) << error;
            // Read back from the device, since it may use another size than the 512 asked for, and
            // read before the pointer is moved away.
            bufferFrames_ = dev->bufferFrames();
            eng::SetAudioDevice(std::move(dev));
        }
        source_ = eng::CreateObject("source")->AddComponent<AudioSource>();
    }
    void TearDown() override { engine_.reset(); }

    bool real() const { return GetParam() == Device::Sdl; }

    // Lets `seconds` pass: frames of 1/60 s on the manual clock, or that much wall time.
    void Elapse(float seconds) {
        if (!real()) {
            // Adding 0.5 rounds to the nearest frame, so a product such as 2.9999 still gives 3
            // frames. For 0.2 s this runs 12 frames, or 9600 samples at 48 kHz.
            engine_->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f);
            return;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Frames go on during the wait, so the engine's main-thread work is done as it would
            // be in a game.
            engine_->Frame(0.005f);
        }
    }
    // As Elapse, and on real time also until more than two buffers' worth has been mixed since
    // the call, so the latest buffer's level is one begun after it, however late the device's
    // thread runs.
    void ElapseForFreshBuffers(float seconds) {
        // Taken before any waiting, so that just the buffers mixed since the call are counted.
        const int64_t from = eng::Audio().renderedFrames();
        Elapse(seconds);
        if (!real()) return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // A buffer already being mixed at the call may still use the old settings, hence more than
        // two buffers' worth: over 1024 frames for buffers of 512. The three-second limit lets a
        // stalled device end in a failed check instead of a hang.
        while (eng::Audio().renderedFrames() - from <= 2 * bufferFrames_ &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine_->Frame(0.005f);
        }
    }
    // Exact on the manual clock; on real time within scheduling slack.
    void ExpectTime(float actual, float expected) {
        // The slack grows with the time expected: 0.19 s for 0.3 s, and 0.76 s for 2.2 s.
        if (real())
            EXPECT_NEAR(actual, expected, 0.1f + 0.3f * expected);
        else
            EXPECT_NEAR(actual, expected, 1e-4f);
    }

    std::unique_ptr<eng::Engine> engine_;
    // Belongs to its game object; the fixture never deletes it, and it must not be used once that
    // object is destroyed.
    AudioSource* source_ = nullptr;
    // Stays 0 on the null device, where ElapseForFreshBuffers returns before reading it.
    int64_t bufferFrames_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceContract, testing::Values(Device::Null, Device::Sdl),
                         [](const auto& info) {
                             // Becomes the ending of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return info.param == Device::Null ? "Null" : "Sdl";
                         });

TEST_P(AudioSourceContract, PositionIsZeroWithNoClipAndBeforePlay) {
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(source_->time(), 0.0f);
    // With no clip a seek has no effect, and it is not kept for later: the clip assigned next
    // starts at 0, not at 3 s.
    source_->SetTime(3.0f);
    EXPECT_EQ(source_->time(), 0.0f);
    source_->SetClip(Ramp(48000 * 5));
    Elapse(0.2f);
    EXPECT_EQ(source_->time(), 0.0f);
    EXPECT_EQ(source_->timeSamples(), 0);
}

TEST_P(AudioSourceContract, PositionAdvancesAtRateTimesTime) {
    for (float rate : {1.0f, 0.5f, 1.5f}) {
        SCOPED_TRACE(rate);
        // Assigning a clip stops the source and rewinds it, so each rate is measured from 0: at
        // 1.5, 0.3 s of time gives 0.45 s of clip.
        source_->SetClip(Ramp(48000 * 5));
        source_->SetPitch(rate);
        source_->Play();
        Elapse(0.3f);
        ExpectTime(source_->time(), 0.3f * rate);
    }
}

TEST_P(AudioSourceContract, PositionIsFrozenWhilePausedAndPlayResumes) {
    source_->SetClip(Ramp(48000 * 5));
    source_->Play();
    Elapse(0.2f);
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    const float paused = source_->time();
    ExpectTime(paused, 0.2f);
    Elapse(0.2f);
    // Exact on both devices, because a paused position does not move however many buffers the
    // device mixes.
    EXPECT_EQ(source_->time(), paused);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    // Not an equality: the SDL device may have mixed a buffer between Play and this read.
    EXPECT_GE(source_->time(), paused);
    Elapse(0.2f);
    ExpectTime(source_->time(), paused + 0.2f);
}

TEST_P(AudioSourceContract, SeekWorksInEveryState) {
    source_->SetClip(Ramp(48000 * 5));
    source_->SetTime(1.0f);  // stopped
    EXPECT_FLOAT_EQ(source_->time(), 1.0f);
    source_->Play();
    Elapse(0.1f);
    source_->SetTime(2.0f);  // playing
    EXPECT_GE(source_->time(), 2.0f);
    Elapse(0.2f);
    ExpectTime(source_->time(), 2.2f);
    source_->Pause();
    // 24000 samples at 48 kHz are the 0.5 s read back below. Being paused, the source must still
    // be there after the wait.
    source_->SetTimeSamples(24000);  // paused
    Elapse(0.1f);
    EXPECT_EQ(source_->timeSamples(), 24000);
    EXPECT_FLOAT_EQ(source_->time(), 0.5f);
}

TEST_P(AudioSourceContract, StopRewindsToZero) {
    source_->SetClip(Ramp(48000 * 5));
    source_->Play();
    Elapse(0.2f);
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(source_->time(), 0.0f);
    Elapse(0.1f);
    EXPECT_EQ(source_->time(), 0.0f);
}

TEST_P(AudioSourceContract, NaturalEndHoldsTheLengthAndLoopingWraps) {
    auto clip = Ramp(7200);  // 0.15 s
    source_->SetClip(clip);
    source_->Play();
    // Well past the clip's 0.15 s, so that the end is also reached on a device that starts late.
    Elapse(0.4f);
    EXPECT_FALSE(source_->isPlaying());
    // After a natural end the position reads exactly the clip's length, whereas Stop puts it at 0.
    EXPECT_EQ(source_->time(), clip->length());
    EXPECT_EQ(source_->timeSamples(), 7200);
    Elapse(0.1f);
    EXPECT_EQ(source_->time(), clip->length());

    source_->SetLoop(true);
    source_->Play();  // from the start again after an end
    // 0.4 s covers the clip more than twice, so a source still playing below its length must have
    // wrapped.
    Elapse(0.4f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_LT(source_->time(), clip->length());
}

TEST_P(AudioSourceContract, LengthIsExactAndKnownWhenTheClipIsAssigned) {
    source_->SetClip(Ramp(12345));
    // No time passes between the assignment and these checks: the length must be there at once.
    ASSERT_NE(source_->clip(), nullptr);
    EXPECT_EQ(source_->clip()->frames(), 12345);
    EXPECT_DOUBLE_EQ(source_->clip()->lengthSeconds(), 12345.0 / 48000.0);
}

TEST_P(AudioSourceContract, AssigningAClipStopsAndRewinds) {
    source_->SetClip(Ramp(48000 * 5));
    source_->Play();
    Elapse(0.2f);
    source_->SetClip(Ramp(48000 * 3));
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(source_->time(), 0.0f);
    Elapse(0.1f);
    EXPECT_EQ(source_->time(), 0.0f);
}

TEST_P(AudioSourceContract, VolumeAndRateActAtOnce) {
    source_->SetClip(Constant(0.5f, 48000));
    // The clip lasts one second; looping keeps it sounding however long the waits for fresh
    // buffers take.
    source_->SetLoop(true);
    source_->Play();
    ElapseForFreshBuffers(0.05f);
    EXPECT_FLOAT_EQ(eng::Audio().lastBufferPeak(), 0.5f);
    source_->SetVolume(0.5f);
    ElapseForFreshBuffers(0.05f);
    EXPECT_FLOAT_EQ(eng::Audio().lastBufferPeak(), 0.25f);
    source_->SetMute(true);
    ElapseForFreshBuffers(0.05f);
    EXPECT_FLOAT_EQ(eng::Audio().lastBufferPeak(), 0.0f);

    source_->SetLoop(false);
    // The source is still muted here, which does not matter: a muted source keeps time, and only
    // its position is checked from now on.
    source_->SetClip(Ramp(48000 * 5));
    source_->Play();
    Elapse(0.1f);
    const float before = source_->time();
    source_->SetPitch(2.0f);
    Elapse(0.2f);
    // 0.2 s at pitch 2 moves the clip by 0.4 s.
    ExpectTime(source_->time(), before + 0.4f);
}

TEST_P(AudioSourceContract, IsPlayingAtOnceAfterPlayOrAOneShot) {
    source_->SetClip(Ramp(48000));
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();

    auto shot = Constant(0.5f, 4800);  // 0.1 s
    source_->PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(source_->time(), 0.0f);  // one-shots do not move the clip's position
    // Three times the one-shot's 0.1 s, which leaves room for a late device thread.
    Elapse(0.3f);
    EXPECT_FALSE(source_->isPlaying());

    source_->PlayOneShot(shot);
    source_->Stop();  // drops the one-shots
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(AudioSourceContract, TracksStartedTogetherStaySampleAligned) {
    auto* vocal = eng::CreateObject("vocal")->AddComponent<AudioSource>();
    source_->SetClip(Ramp(48000 * 5));
    vocal->SetClip(Ramp(48000 * 5));
    // The seek is made while both are stopped, and PlayTogether then starts from that position.
    AudioSource::SetTimeTogether({source_, vocal}, 1.0f);
    AudioSource::PlayTogether({source_, vocal});
    Elapse(0.1f);
    AudioSource::SetPitchTogether({source_, vocal}, 2.0f);
    EXPECT_EQ(vocal->pitch(), 2.0f);
    Elapse(0.05f);
    // Under real time a buffer may be mixed between the two reads.
    EXPECT_NEAR(static_cast<double>(source_->timeSamples()), vocal->timeSamples(),
                real() ? 4096 : 0);
    AudioSource::PauseTogether({source_, vocal});
    // Once both are paused together no buffer can fall between the reads, so the positions must be
    // equal on both devices.
    EXPECT_EQ(source_->timeSamples(), vocal->timeSamples());
    // 1 s from the seek, 0.1 s at pitch 1 and 0.05 s at pitch 2 make 1.2 s.
    ExpectTime(source_->time(), 1.2f);
}

TEST_P(AudioSourceContract, DestroyedOrDisabledSourcesFallSilent) {
    source_->SetClip(Constant(0.5f, 48000));
    source_->SetLoop(true);
    source_->Play();
    // Deactivating the object stops its source at once; the fresh buffers below show that the
    // mixer fell silent as well.
    source_->gameObject().SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    ElapseForFreshBuffers(0.05f);
    EXPECT_FLOAT_EQ(eng::Audio().lastBufferPeak(), 0.0f);

    source_->gameObject().SetActive(true);
    source_->Play();
    ElapseForFreshBuffers(0.05f);
    EXPECT_FLOAT_EQ(eng::Audio().lastBufferPeak(), 0.5f);
    // source_ must not be touched after this, so the silence is read from the mixer alone.
    eng::Destroy(&source_->gameObject());
    ElapseForFreshBuffers(0.05f);
    EXPECT_FLOAT_EQ(eng::Audio().lastBufferPeak(), 0.0f);
}

// The null device moves exactly with the manual clock, the fraction of a frame carried over.
TEST(NullAudioDevice, FramesAdvanceTheMixerByTheUnscaledFrameTime) {
    eng::Engine engine;
    auto* src = eng::CreateObject("s")->AddComponent<AudioSource>();
    src->SetClip(Ramp(48000 * 10));
    src->Play();
    // Each frame is 800 samples, and 60 of them must give 48000 with no drift from rounding 1/60.
    engine.RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(src->timeSamples(), 48000);
    src->Stop();
    src->Play();
    // renderedFrames is a running total, so the checks below compare differences from this value.
    const int64_t before = eng::Audio().renderedFrames();
    engine.RunFrames(7, 0.001f);  // 48 frames each
    EXPECT_EQ(eng::Audio().renderedFrames() - before, 7 * 48);
    // Three frames come to about 3.27 samples, of which 3 are whole; rounding each frame up would
    // give 6.
    engine.RunFrames(3, 1.0f / 44100.0f);  // about 1.088 frames each: 3 in all
    EXPECT_EQ(eng::Audio().renderedFrames() - before, 7 * 48 + 3);
}

}  // namespace
