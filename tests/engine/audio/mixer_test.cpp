/*
 * Drives a Mixer by hand, with no device: a test creates voices, gives them clips and settings,
 * calls Render to let time pass, then reads positions, playing flags, output samples or the last
 * buffer's peak. Because time moves only through Render, frame counts can be compared exactly.
 * Ramp clips show which clip frame reached the output, and Constant clips show the gain applied.
 * The last test covers the input checks of AudioClip::FromPcm, which builds the clips used here.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "engine/audio/audio_test_clips.h"

namespace {

using audio_test::Constant;
using audio_test::Ramp;
using eng::AudioClip;
using eng::Mixer;

// Output is interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 * i +
// 1. The fill value lies outside the range of a mixed sample, so a slot that Render leaves
// unwritten fails the checks.
std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);  // stale data must go
    m.Render(out.data(), frames);
    return out;
}

TEST(Mixer, MonoGoesToBothChannelsAndStereoKeepsItsSides) {
    Mixer m(48000);
    auto mono = m.CreateVoice();
    m.SetClip(mono, Ramp(100));
    m.SetVolume(mono, 0.5f);
    m.Play(mono);
    auto out = Render(m, 10);
    for (int i = 0; i < 10; ++i) {
        // Clip and mixer share one rate, so output frame i is clip frame i: for i = 4 that is 0.5
        // × 4 / 100 = 0.02 on both sides.
        EXPECT_FLOAT_EQ(out[2 * i], 0.5f * i / 100) << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], 0.5f * i / 100) << i;
    }
    // Left playing, this voice would add its ramp to the stereo output checked next.
    m.DestroyVoice(mono);

    auto stereo = m.CreateVoice();
    m.SetClip(stereo, AudioClip::FromPcm("lr", {0.25f, -0.5f, 0.25f, -0.5f}, 2, 48000));
    m.Play(stereo);
    out = Render(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    EXPECT_EQ(m.PositionFrames(stereo), 2);
}

TEST(Mixer, RateAndClipSampleRateResampleLinearly) {
    struct Case {
        int clipRate;
        float pitch;
        // Equals clipRate / 48000 × pitch: a 24000 Hz clip at pitch 1 advances by 0.5.
        double step;  // clip frames per output frame
    };
    for (Case c : std::array<Case, 4>{{{48000, 0.5f, 0.5},
                                       {24000, 1.0f, 0.5},
                                       {48000, 1.5f, 1.5},
                                       {96000, 1.0f, 2.0}}}) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
        Mixer m(48000);
        auto v = m.CreateVoice();
        m.SetClip(v, Ramp(1000, c.clipRate));
        m.SetPitch(v, c.pitch);
        m.Play(v);
        auto out = Render(m, 64);
        // Interpolating a straight ramp gives the ramp's value at the fractional position: at step
        // 1.5, output frame 3 reads position 4.5, hence 0.0045. Even at step 2 the 64 frames stay
        // well inside the 1000-frame clip.
        for (int i = 0; i < 64; ++i) EXPECT_NEAR(out[2 * i], c.step * i / 1000, 1e-6) << i;
        // Seconds are counted at the clip's own rate: at 96000 Hz, 64 frames of step 2 are 128 /
        // 96000 s.
        EXPECT_DOUBLE_EQ(m.PositionSeconds(v), 64 * c.step / c.clipRate);
    }
}

TEST(Mixer, SumIsClampedToFullScale) {
    Mixer m(48000);
    // The sum is 2.3, which clamps to 1. The negative voice comes last on purpose: clamping after
    // each added voice would give 1 - 0.1 = 0.9 instead.
    for (float value : {0.8f, 0.8f, 0.8f, -0.1f}) {
        auto v = m.CreateVoice();
        m.SetClip(v, Constant(value, 64));
        m.Play(v);
    }
    auto out = Render(m, 16);
    for (float s : out) EXPECT_FLOAT_EQ(s, 1.0f);
    // The peak is taken from the clamped output, not from the raw sum of 2.3.
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 1.0f);

    Mixer n(48000);
    for (int i = 0; i < 3; ++i) {
        auto v = n.CreateVoice();
        n.SetClip(v, Constant(-0.9f, 64));
        n.Play(v);
    }
    for (float s : Render(n, 16)) EXPECT_FLOAT_EQ(s, -1.0f);
}

TEST(Mixer, VolumeAndMuteActOnTheNextBufferAndMutedVoicesKeepTime) {
    Mixer m(48000);
    auto v = m.CreateVoice();
    m.SetClip(v, Constant(0.5f, 10000));
    m.Play(v);
    Render(m, 32);
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 0.5f);
    m.SetVolume(v, 0.5f);
    Render(m, 32);
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 0.25f);
    m.SetMute(v, true);
    Render(m, 32);
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 0.0f);
    // Three buffers of 32 frames have passed, the muted one included.
    EXPECT_EQ(m.PositionFrames(v), 96);
    m.SetMute(v, false);
    m.SetVolume(v, 7.0f);  // clamped to 1
    Render(m, 32);
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 0.5f);
}

TEST(Mixer, NaturalEndHoldsTheLengthSilencesTheRestAndPlayRestarts) {
    for (float volume : {1.0f, 0.0f}) {  // the silent path must end the same way
        SCOPED_TRACE(volume);
        Mixer m(48000);
        auto v = m.CreateVoice();
        m.SetClip(v, Constant(0.5f, 100));
        m.SetVolume(v, volume);
        m.Play(v);
        auto out = Render(m, 64);
        EXPECT_TRUE(m.IsPlaying(v));
        out = Render(m, 64);
        // The second buffer begins at clip frame 64, so index 35 is frame 99, the last one of the
        // clip.
        EXPECT_FLOAT_EQ(out[2 * 35], 0.5f * volume);
        EXPECT_FLOAT_EQ(out[2 * 36], 0.0f);  // frame 100 is past the end
        EXPECT_FALSE(m.IsPlaying(v));
        // The position stops at the clip's length; it neither runs on to 128 nor returns to 0.
        EXPECT_EQ(m.PositionFrames(v), 100);
        Render(m, 64);
        EXPECT_EQ(m.PositionFrames(v), 100);
        // After a natural end Play begins again at frame 0, so ten rendered frames leave the
        // position at 10.
        m.Play(v);
        Render(m, 10);
        EXPECT_EQ(m.PositionFrames(v), 10);
    }
}

TEST(Mixer, ClipEndingExactlyAtTheBufferEndStops) {
    Mixer m(48000);
    auto v = m.CreateVoice();
    m.SetClip(v, Constant(0.5f, 64));
    m.Play(v);
    // The last clip frame fills the last output frame. The voice has to stop within this same
    // Render, not at the start of the next one.
    Render(m, 64);
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_EQ(m.PositionFrames(v), 64);
}

TEST(Mixer, LoopWrapsAroundWithoutGap) {
    Mixer m(48000);
    auto v = m.CreateVoice();
    m.SetClip(v, Ramp(100));
    m.SetLoop(v, true);
    m.Play(v);
    auto out = Render(m, 150);
    // Output frame 100 is clip frame 0 again and frame 149 is clip frame 49. The position wraps as
    // well: 150 - 100 = 50.
    EXPECT_FLOAT_EQ(out[2 * 99], 0.99f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 149], 0.49f);
    EXPECT_TRUE(m.IsPlaying(v));
    EXPECT_EQ(m.PositionFrames(v), 50);
}

TEST(Mixer, PauseFreezesAndSeekWorksInEveryStateWithinTheClip) {
    Mixer m(48000);
    auto v = m.CreateVoice();
    m.SetClip(v, Ramp(48000));
    m.SetPositionSeconds(v, 0.25);  // stopped
    EXPECT_EQ(m.PositionFrames(v), 12000);
    m.Play(v);
    Render(m, 100);
    EXPECT_EQ(m.PositionFrames(v), 12100);
    m.Pause(v);
    Render(m, 100);
    EXPECT_EQ(m.PositionFrames(v), 12100);
    EXPECT_FALSE(m.IsPlaying(v));
    m.SetPositionFrames(v, 40);  // paused
    Render(m, 100);
    EXPECT_EQ(m.PositionFrames(v), 40);
    m.Play(v);  // resumes from the paused position
    Render(m, 10);
    EXPECT_EQ(m.PositionFrames(v), 50);
    // 5 s would be frame 240000, but the clip has only 48000 frames.
    m.SetPositionSeconds(v, 5.0);  // playing; beyond the end clamps to the length
    EXPECT_EQ(m.PositionFrames(v), 48000);
    m.SetPositionSeconds(v, -1.0);
    EXPECT_EQ(m.PositionFrames(v), 0);
    m.Stop(v);
    EXPECT_EQ(m.PositionFrames(v), 0);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(Mixer, OneShotsLayerOverTheClipAndFollowTheVoice) {
    Mixer m(48000);
    auto v = m.CreateVoice();
    m.SetVolume(v, 0.5f);
    // The one-shot has 50 frames: the first buffer plays 32 and the second the other 18, so the
    // voice is finished after two.
    m.PlayOneShot(v, Constant(0.4f, 50), 0.5f);
    EXPECT_TRUE(m.IsPlaying(v));  // at once, with no clip of its own
    auto out = Render(m, 32);
    EXPECT_FLOAT_EQ(out[0], 0.1f);  // 0.4 × voice 0.5 × scale 0.5
    EXPECT_EQ(m.PositionFrames(v), 0);
    Render(m, 32);
    EXPECT_FALSE(m.IsPlaying(v));
    m.CollectFinished();

    m.SetClip(v, Constant(0.2f, 1000));
    m.Play(v);
    // A second one-shot of the same clip adds to the first instead of replacing it, giving three
    // equal layers with the voice's own clip.
    m.PlayOneShot(v, Constant(0.2f, 1000), 1.0f);
    m.PlayOneShot(v, Constant(0.2f, 1000), 1.0f);
    Render(m, 16);
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 0.3f);  // (0.2 × 3) × 0.5
    m.Pause(v);
    Render(m, 16);
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 0.0f);
    // The level returns to the full 0.3, so Pause held the one-shots along with the clip and did
    // not drop them. Stop, further down, does drop them.
    m.UnPause(v);
    Render(m, 16);
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 0.3f);
    m.Stop(v);
    EXPECT_FALSE(m.IsPlaying(v));
    Render(m, 16);
    EXPECT_FLOAT_EQ(m.lastBufferPeak(), 0.0f);
}

TEST(Mixer, VoicesChangedTogetherStaySampleAligned) {
    Mixer m(48000);
    auto other = m.CreateVoice();
    m.SetClip(other, Ramp(480000));
    m.Play(other);
    auto inst = m.CreateVoice();
    auto voc = m.CreateVoice();
    m.SetClip(inst, Ramp(480000));
    m.SetClip(voc, Ramp(480000));
    const std::array ids{inst, voc};
    m.PlayTogether(ids);
    m.SetPitchTogether(ids, 1.25f);
    // 317 output frames at pitch 1.25 are 396.25 clip frames, so buffers end between two clip
    // frames and the fraction has to be carried alike for both voices. In all, 50 buffers use
    // about 19800 frames, far from the clip's end.
    for (int i = 0; i < 50; ++i) {
        Render(m, 317);
        ASSERT_EQ(m.PositionFrames(inst), m.PositionFrames(voc));
    }
    m.SetPositionTogether(ids, 2.5);
    EXPECT_EQ(m.PositionFrames(inst), 120000);
    EXPECT_EQ(m.PositionFrames(voc), 120000);
    m.PauseTogether(ids);
    Render(m, 100);
    EXPECT_EQ(m.PositionFrames(inst), 120000);
    EXPECT_EQ(m.PositionFrames(voc), 120000);
    // The grouped calls touch only the ids they are given; this voice was playing before and still
    // is.
    EXPECT_TRUE(m.IsPlaying(other));
}

TEST(Mixer, ReleasedVoiceIdsAreIgnoredAndNotConfusedWithTheirSlotsNextVoice) {
    Mixer m(48000);
    auto old = m.CreateVoice();
    m.SetClip(old, Ramp(100));
    m.DestroyVoice(old);
    auto fresh = m.CreateVoice();  // reuses the slot
    m.SetClip(fresh, Ramp(100));
    // The old id must no longer reach the slot: neither this Play nor the seek to 50 may show on
    // the voice that took it over. Queries with the old id answer not playing and position zero.
    m.Play(old);
    m.SetPositionFrames(old, 50);
    EXPECT_FALSE(m.IsPlaying(fresh));
    EXPECT_EQ(m.PositionFrames(fresh), 0);
    EXPECT_FALSE(m.IsPlaying(old));
    EXPECT_EQ(m.PositionSeconds(old), 0.0);
    m.Play(0);  // never a voice
    EXPECT_FALSE(m.IsPlaying(0));
}

TEST(Mixer, OutOfRangeSettingsAreClampedOrIgnored) {
    Mixer m(48000);
    auto v = m.CreateVoice();
    m.SetClip(v, Ramp(48000));
    m.SetPitch(v, -2.0f);  // a negative rate does not run backwards: it holds
    m.Play(v);
    Render(m, 100);
    EXPECT_EQ(m.PositionFrames(v), 0);
    m.SetPitch(v, 1.0f);
    // NaN is ignored, not stored or turned into zero: the pitch of 1 set just before still
    // applies, so 100 frames advance the position by 100.
    m.SetPitch(v, std::numeric_limits<float>::quiet_NaN());
    Render(m, 100);
    EXPECT_EQ(m.PositionFrames(v), 100);
    // An infinite time goes to 0, unlike a finite time past the end, which clamps to the clip's
    // length.
    m.SetPositionSeconds(v, std::numeric_limits<double>::infinity());
    EXPECT_EQ(m.PositionFrames(v), 0);
}

TEST(AudioClip, FromPcmChecksItsInputAndKnowsItsExactLength) {
    // Input that cannot form a clip gives a null pointer, so callers must check the result before
    // using it.
    EXPECT_EQ(AudioClip::FromPcm("x", {0, 0, 0}, 2, 48000), nullptr);   // half a frame
    EXPECT_EQ(AudioClip::FromPcm("x", {0, 0}, 0, 48000), nullptr);
    EXPECT_EQ(AudioClip::FromPcm("x", {0, 0}, 9, 48000), nullptr);
    EXPECT_EQ(AudioClip::FromPcm("x", {0, 0}, 1, 100), nullptr);
    // The vector counts samples over both channels: 24690 samples are 12345 frames.
    auto clip = AudioClip::FromPcm("tone", std::vector<float>(2 * 12345, 0.0f), 2, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 12345);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 12345.0 / 44100.0);
    EXPECT_EQ(clip->name(), "tone");
    // Bad samples do not refuse the clip: NaN becomes 0 and values beyond full scale are clamped
    // to 1 or -1, while 0.5 passes unchanged.
    auto cleaned = AudioClip::FromPcm(
        "x", {std::numeric_limits<float>::quiet_NaN(), 3.0f, -3.0f, 0.5f}, 1, 48000);
    EXPECT_EQ(cleaned->samples(), (std::vector<float>{0.0f, 1.0f, -1.0f, 0.5f}));
}

}  // namespace
