/*
 * Runs DecodeAudioFile on real files and checks the clip, the status and the error text that come
 * back. The fixture gives each test a scratch folder; Write fills it with sines through
 * libsndfile, WriteBytes with arbitrary bytes, and both return the path that the test hands to the
 * decoder. Lossless formats must keep their exact frame count, while lossy ones get a tolerance.
 * Resampling inside the decoder is compared with ResampleLinear run over a decode at the file's
 * own rate.
 */
#include "engine/audio/audio_decode.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::AudioDecodeStatus;
using eng::DecodeAudioFile;

// A temporary folder with audio files written by libsndfile itself.
class AudioFiles : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so TearDown of one test cannot remove
        // files that another test of this fixture, running in parallel, still needs.
        dir_ = fs::temp_directory_path() /
               ("audio_decode_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A sine of `frames` frames; false when this libsndfile cannot write the format.
    fs::path Write(const std::string& name, int format, int rate, int channels, int frames) {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        const fs::path p = dir_ / name;
        SNDFILE* f = sf_open(p.string().c_str(), SFM_WRITE, &info);
        // An empty path tells the caller that the format could not be written; the format test
        // asserts on it before decoding.
        if (!f) return {};
        std::vector<float> pcm(static_cast<size_t>(frames) * channels);
        // Samples are interleaved and all channels of a frame get the same value: in stereo, frame
        // 3 fills indexes 6 and 7.
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                pcm[static_cast<size_t>(i * channels + c)] =
                    0.5f * std::sin(6.2831853f * 440.0f * i / rate);
        // The count here is in frames, not samples. The file must be closed before the path is
        // returned, since closing completes the header and flushes the data.
        sf_writef_float(f, pcm.data(), frames);
        sf_close(f);
        return p;
    }
    fs::path WriteBytes(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The temporary stream is destroyed at the end of this statement, so the bytes are on disk
        // before the path is used. Binary mode keeps them exactly as given.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    fs::path dir_;
};

TEST_F(AudioFiles, EachFormatDecodesToAClipNamedAfterTheFile) {
    struct Case {
        const char* file;
        int format;
        bool exactLength;  // lossy codecs may pad
    };
    const Case cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // 24000 frames at 48 kHz last 0.5 s. The 0.08 s allowed to lossy formats below is 3840
        // frames of padding either way.
        const fs::path p = Write(c.file, c.format, 48000, 2, 24000);
        ASSERT_FALSE(p.empty()) << "libsndfile cannot write " << c.file;
        auto r = DecodeAudioFile(p, 48000);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.clip->name(), "tone");
        EXPECT_EQ(r.clip->channels(), 2);
        EXPECT_EQ(r.clip->sampleRate(), 48000);
        if (c.exactLength)
            EXPECT_EQ(r.clip->frames(), 24000);
        else
            EXPECT_NEAR(r.clip->lengthSeconds(), 0.5, 0.08);
        // Holds for padded clips too: the length in seconds must follow from the frames really
        // decoded, not from the 24000 written.
        EXPECT_DOUBLE_EQ(r.clip->lengthSeconds(), r.clip->frames() / 48000.0);
    }
}

TEST_F(AudioFiles, OtherRatesAreResampledToTheTarget) {
    // One second of input, so one second of output: 44100 frames must become exactly 48000.
    const fs::path p = Write("low.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, 44100);
    auto r = DecodeAudioFile(p, 48000);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->sampleRate(), 48000);
    EXPECT_EQ(r.clip->frames(), 48000);
    // The resampled sine keeps its shape: a quarter period of 440 Hz lands on the peak.
    const double quarter = 48000.0 / 440.0 / 4.0;
    // A quarter period is about 27.27 output frames, and five of them 136.36, so sample 136 is
    // read. That is one and a quarter periods in, where the sine is at its peak of 0.5; the
    // tolerance covers the rounding to a whole frame and the interpolation.
    EXPECT_NEAR(r.clip->samples()[static_cast<size_t>(std::lround(quarter * 5))], 0.5f, 0.01f);
}

TEST_F(AudioFiles, ResamplingAsItDecodesGivesTheSamplesOfResamplingTheWholeTrack) {
    struct Case {
        int from, to, channels, frames;  // frames span several read chunks, and end mid-chunk
    };
    const Case cases[] = {{44100, 48000, 2, 70001}, {48000, 22050, 1, 50000}, {8000, 48000, 1, 16385}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const fs::path p = Write("track.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, c.from, c.channels,
                                 c.frames);
        // Asking for the file's own rate gives the samples before any rate change, which then
        // serve as input for the reference below.
        auto native = DecodeAudioFile(p, c.from);
        auto streamed = DecodeAudioFile(p, c.to);
        ASSERT_TRUE(native.ok() && streamed.ok());
        const std::vector<float> whole =
            eng::ResampleLinear(native.clip->samples(), c.channels, c.from, c.to);
        ASSERT_EQ(streamed.clip->samples().size(), whole.size());
        // Samples must match bit for bit. Counting the mismatches makes a failure print one number
        // instead of a line for each of thousands of samples.
        size_t differing = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            differing += streamed.clip->samples()[i] != whole[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(AudioFiles, FailuresAreReportedNotThrownNamingTheFileAndNothingElseIsPrinted) {
    struct Case {
        const char* what;
        fs::path path;
        AudioDecodeStatus status;
        const char* says;
    };
    {
        // Audio of zeros has no byte that could start an MP3 frame.
        SF_INFO info{.frames = 0, .samplerate = 48000, .channels = 1,
                     .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .sections = 0, .seekable = 0};
        // The container comes from info.format, not from the name, so this writes a WAV that is
        // called .mp3. It must exist before the table below is run.
        SNDFILE* f = sf_open((dir_ / "a wav.mp3").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        const std::vector<float> zeros(4800, 0.0f);
        sf_writef_float(f, zeros.data(), static_cast<sf_count_t>(zeros.size()));
        sf_close(f);
    }
    // Building this table also writes the small files. The WAV header is given an explicit length
    // of 16 because its zero bytes would otherwise end the string after five characters. A folder
    // exists on disk but still counts as Missing.
    const Case cases[] = {
        {"missing file", dir_ / "nope.mp3", AudioDecodeStatus::Missing, "no such file"},
        {"a folder", dir_, AudioDecodeStatus::Missing, "no such file"},
        {"empty file", WriteBytes("empty.mp3", ""), AudioDecodeStatus::DecodeFailed,
         "no format the game reads"},
        // The MP3 reader, tried by the name, would print notes of its own.
        {"text named .mp3", WriteBytes("text.mp3", "just some words\nno sound at all\n"),
         AudioDecodeStatus::DecodeFailed, "no format the game reads (MP3, Ogg, FLAC, WAV...)"},
        {"text named .MP3", WriteBytes("TEXT.MP3", std::string(4096, 'x')),
         AudioDecodeStatus::DecodeFailed, "no format the game reads"},
        {"truncated wav header", WriteBytes("cut.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)),
         AudioDecodeStatus::DecodeFailed, "no format the game reads"},
        {"a wav named .mp3", dir_ / "a wav.mp3", AudioDecodeStatus::Ok, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the decode is captured. The capture has to be closed before the checks, or their
        // own output could be swallowed, and the next pass could not start a new one.
        testing::internal::CaptureStderr();
        auto r = DecodeAudioFile(c.path, 48000);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "");
        EXPECT_EQ(r.status, c.status);
        // A success has a clip and no message to search, so the failure checks below are skipped.
        if (c.status == AudioDecodeStatus::Ok) {
            EXPECT_NE(r.clip, nullptr) << r.error;
            continue;
        }
        EXPECT_EQ(r.clip, nullptr);
        EXPECT_NE(r.error.find(c.path.string()), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST_F(AudioFiles, AWavWithNoFramesDoesNotDecode) {
    // The file has a valid header and zero frames. The result is a failure status, not Ok with an
    // empty clip.
    const fs::path p = Write("silent.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 0);
    EXPECT_EQ(DecodeAudioFile(p, 48000).status, AudioDecodeStatus::DecodeFailed);
}

}  // namespace
