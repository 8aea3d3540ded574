// A clip streamed from its file plays exactly the samples of the same file decoded whole into
// memory (resampled alike, through seeks, pitch, loops and one-shots), holding two blocks and
// reading ahead of the device; the streaming resampler gives ResampleLinear's frames however
// its input is cut; a file that is gone or changed plays as silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "engine/audio/audio_decode.h"
#include "engine/audio/clip_reader.h"
#include "engine/audio/mixer.h"
#include "support/audio_file.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioClip;
using eng::Mixer;

std::vector<float> Noise(size_t samples, unsigned seed, float level = 0.8f) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-level, level);
    std::vector<float> s(samples);
    for (float& x : s) x = d(rng);
    return s;
}

TEST(StreamResampler, GivesTheFramesOfResamplingTheWholeInputHoweverItIsCut) {
    struct Case {
        int channels, from, to;
        size_t frames;
    };
    // 192 kHz to 44.1 kHz over 12 frames rounds to fewer frames than its first part allows.
    const Case cases[] = {{2, 44100, 48000, 10007}, {1, 192000, 44100, 12},  {1, 192000, 44100, 9601},
                          {2, 8000, 48000, 333},    {3, 48000, 48000, 500},  {1, 22050, 44100, 1}};
    for (const Case& c : cases) {
        const std::vector<float> in = Noise(c.frames * c.channels, static_cast<unsigned>(c.frames));
        const std::vector<float> whole = eng::ResampleLinear(in, c.channels, c.from, c.to);
        for (size_t piece : {size_t{1}, size_t{5}, size_t{4096}}) {
            SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << ", " << c.frames
                                            << " frames in pieces of " << piece);
            eng::StreamResampler r(c.channels, c.from, c.to);
            std::vector<float> out;
            for (size_t at = 0; at < c.frames; at += piece)
                r.Push(in.data() + at * c.channels, static_cast<int64_t>(std::min(piece, c.frames - at)), out);
            r.Finish(out);
            EXPECT_EQ(out, whole);
            EXPECT_EQ(r.inputFrames(), static_cast<int64_t>(c.frames));
        }
    }
}

// Renders both clips through mixers at 48 kHz doing the same things, buffer by buffer.
struct Pair {
    Mixer a{48000}, b{48000};
    Mixer::VoiceId va = a.CreateVoice(), vb = b.CreateVoice();
    Pair(eng::AudioClipPtr one, eng::AudioClipPtr two) {
        a.SetClip(va, std::move(one));
        b.SetClip(vb, std::move(two));
    }
    template <typename F>
    void Both(F&& f) {
        f(a, va);
        f(b, vb);
    }
    // False at the first buffer that differs.
    bool RenderAlike(int buffers, int frames = 512) {
        std::vector<float> x(static_cast<size_t>(frames) * 2), y(x.size());
        for (int i = 0; i < buffers; ++i) {
            a.Render(x.data(), frames);
            b.Render(y.data(), frames);
            if (x != y || a.PositionFrames(va) != b.PositionFrames(vb)) return false;
            if (i % 3 == 0) b.ReadAhead();  // as a frame does, every few buffers
        }
        return true;
    }
};

TEST(StreamedClip, PlaysTheSamplesOfTheFileDecodedWholeAtEveryRate) {
    test_support::ScratchFolder folder;
    for (int rate : {22050, 44100, 48000, 96000, 192000}) {
        SCOPED_TRACE(rate);
        const fs::path path = folder / ("noise " + std::to_string(rate) + ".wav");
        const auto frames = static_cast<size_t>(rate * 5 / 2);  // several blocks
        ASSERT_TRUE(test_support::WriteAudioFile(path, Noise(frames * 2, 7), 2, rate));
        const eng::AudioDecodeResult whole = eng::DecodeAudioFile(path, 48000);
        ASSERT_TRUE(whole.ok()) << whole.error;
        const auto streamed =
            AudioClip::FromFile("noise", path, 2, rate, static_cast<int64_t>(frames), 48000);
        ASSERT_TRUE(streamed && streamed->streamed());
        EXPECT_TRUE(streamed->samples().empty());
        EXPECT_EQ(streamed->frames(), whole.clip->frames());

        Pair p(whole.clip, streamed);
        p.Both([](Mixer& m, Mixer::VoiceId v) { m.Play(v); });
        EXPECT_TRUE(p.RenderAlike(100)) << "from the start";
        p.Both([](Mixer& m, Mixer::VoiceId v) { m.SetPositionSeconds(v, 1.3); m.SetPitch(v, 1.37f); });
        EXPECT_TRUE(p.RenderAlike(40)) << "after a seek, at another pitch";
        p.Both([](Mixer& m, Mixer::VoiceId v) {
            m.SetPositionSeconds(v, 2.45);
            m.SetLoop(v, true);
        });
        EXPECT_TRUE(p.RenderAlike(30)) << "looping round the end";
        p.a.PlayOneShot(p.va, whole.clip, 0.5f);
        p.b.PlayOneShot(p.vb, streamed, 0.5f);
        p.Both([](Mixer& m, Mixer::VoiceId v) { m.SetLoop(v, false); m.SetPositionSeconds(v, 2.0); });
        EXPECT_TRUE(p.RenderAlike(300)) << "a one-shot over it, to the end";
        EXPECT_FALSE(p.b.IsPlaying(p.vb));
        EXPECT_EQ(p.b.PositionFrames(p.vb), streamed->frames());
    }
}

TEST(StreamedClip, TheDeviceReadsTheFileOnlyAfterASeekWhenTheFramesReadAhead) {
    test_support::ScratchFolder folder;
    const fs::path path = folder / "long.wav";
    constexpr int kRate = 44100;
    constexpr int kSeconds = 20;
    ASSERT_TRUE(test_support::WriteAudioFile(path, Noise(kRate * kSeconds, 3), 1, kRate));
    const auto clip = AudioClip::FromFile("long", path, 1, kRate, kRate * kSeconds, 48000);
    ASSERT_TRUE(clip);
    eng::ClipReader reader(*clip);
    // 60 frames a second at 48 kHz; a seek from 10 s to 12 s.
    for (int64_t f = 0; f < clip->frames(); ++f) {
        reader.Pair(f == 480000 ? 576000 : f);
        if (f == 480000) f = 576000;
        if (f % 800 == 0) reader.ReadAhead();
    }
    for (int i = 0; i < 10; ++i) reader.Pair(clip->frames() - 1);
    reader.ReadAhead(true);
    reader.Pair(0);  // a loop's way round
    EXPECT_EQ(reader.blocksReadOnTheDevice(), 1) << "the seek";
    // Blocks of 16 384 frames, each sharing one frame with the block before.
    EXPECT_LE(reader.blocksRead(), (clip->frames() - 96000) / 16000 + 2);

    eng::ClipReader late(*clip);  // a main thread held up: the device reads on
    for (int64_t f = 0; f < 100000; ++f) late.Pair(f);
    EXPECT_EQ(late.blocksReadOnTheDevice(), late.blocksRead() - 1);
}

TEST(StreamedClip, AFileThatIsGoneOrChangedPlaysAsSilenceToTheEnd) {
    test_support::ScratchFolder folder;
    const fs::path path = folder / "song.wav";
    ASSERT_TRUE(test_support::WriteAudioFile(path, Noise(48000 * 2, 5), 2, 48000));
    const auto clip = AudioClip::FromFile("song", path, 2, 48000, 48000, 48000);
    ASSERT_TRUE(clip);
    for (bool gone : {true, false}) {
        SCOPED_TRACE(gone ? "gone" : "now mono");
        if (gone) fs::remove(path);
        else ASSERT_TRUE(test_support::WriteAudioFile(path, Noise(48000, 6), 1, 48000));
        Mixer m(48000);
        const auto v = m.CreateVoice();
        m.SetClip(v, clip);
        m.Play(v);
        std::vector<float> out(2 * 4800);
        float peak = 0;
        for (int i = 0; i < 11; ++i) {
            m.Render(out.data(), 4800);
            for (float s : out) peak = std::max(peak, std::abs(s));
        }
        EXPECT_EQ(peak, 0.0f);
        EXPECT_FALSE(m.IsPlaying(v));
        EXPECT_EQ(m.PositionFrames(v), 48000);
    }
}

TEST(StreamedClip, RefusesWhatCannotBePlayed) {
    EXPECT_FALSE(AudioClip::FromFile("x", "x.wav", 0, 48000, 10, 48000));
    EXPECT_FALSE(AudioClip::FromFile("x", "x.wav", 2, 1000, 10, 48000));
    EXPECT_FALSE(AudioClip::FromFile("x", "x.wav", 2, 48000, 0, 48000));
    EXPECT_FALSE(AudioClip::FromFile("x", "", 2, 48000, 10, 48000));
}

}  // namespace
