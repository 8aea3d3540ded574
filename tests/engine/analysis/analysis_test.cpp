// The analysis result's queries, the player's file as outside input, and the analysis on a
// worker thread delivered through the main-thread queue.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analysis/audio_analysis.h"
#include "engine/engine.h"
#include "engine/time/jobs.h"
#include "support/audio_file.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using eng::RhythmAnalysis;

// Keeps just the times, so a case can list what it expects without strengths and lengths.
std::vector<float> Times(const std::vector<eng::Onset>& onsets) {
    std::vector<float> out;
    for (const auto& o : onsets) out.push_back(o.time);
    return out;
}

TEST(RhythmAnalysisQueries, OnsetRangesAreHalfOpenSoConsecutiveRangesReturnEachOnsetOnce) {
    // The onsets are given out of order and two share the time 1.0: they must come back sorted by
    // time, with both kept. The last argument is the clip's length in seconds.
    const RhythmAnalysis r = RhythmAnalysis::FromLists({{2.0f, 1}, {0.5f, 3}, {1.0f, 2}, {1.0f, 5}}, {}, 120, 3.0f);
    struct Range {
        float from, to;
        std::vector<float> times;
    };
    const Range cases[] = {
        {0.0f, 0.5f, {0.5f}},          // the end is in
        {0.5f, 1.0f, {1.0f, 1.0f}},    // the start is out
        {1.0f, 2.0f, {2.0f}},
        {2.0f, 9.0f, {}},
        {1.5f, 1.5f, {}},              // empty
        {2.0f, 1.0f, {}},              // backwards
        {-1.0f, 9.0f, {0.5f, 1.0f, 1.0f, 2.0f}},
    };
    for (const Range& c : cases) {
        std::vector<eng::Onset> got;
        r.OnsetsIn(c.from, c.to, got);
        EXPECT_EQ(Times(got), c.times) << "(" << c.from << ", " << c.to << "]";
    }
    // Lengths run to the next onset, the last one to the end of the clip.
    std::vector<eng::Onset> all;
    // The first onset lasts from 0.5 to 1.0. The last starts at 2.0 in a clip of 3.0 s, so it
    // lasts 1.0.
    r.OnsetsIn(-1.0f, 9.0f, all);
    EXPECT_FLOAT_EQ(all[0].length, 0.5f);
    EXPECT_FLOAT_EQ(all[3].length, 1.0f);
}

TEST(RhythmAnalysisQueries, BeatsUpToATimeIncludeABeatExactlyThere) {
    const RhythmAnalysis r = RhythmAnalysis::FromLists({}, {0.5f, 1.0f, 1.5f}, 120);
    // Just before the third beat, at 1.49, there are still two; at 1.5 there are three.
    const std::pair<float, size_t> cases[] = {{0.0f, 0}, {0.5f, 1}, {1.49f, 2}, {1.5f, 3}, {99.0f, 3}};
    for (auto [t, n] : cases) {
        std::vector<eng::Beat> got;
        r.BeatsUpTo(t, got);
        EXPECT_EQ(got.size(), n) << t;
        // The count must agree with the list filled above for the same time.
        EXPECT_EQ(r.BeatCountUpTo(t), n) << t;
    }
    EXPECT_EQ(r.FirstBeatTempo(), 120.0f);
    // Without a beat there is no tempo to give, even though an onset exists.
    EXPECT_FALSE(RhythmAnalysis::FromLists({{1.0f, 1.0f}}, {}, 0).FirstBeatTempo());
}

// A WAV file written byte by byte: a header that says `rate`, `channels` and `dataBytes`,
// followed by `actualBytes` bytes of 16-bit silence.
void WriteWav(const fs::path& path, uint32_t rate, uint16_t channels, uint32_t dataBytes,
              uint32_t actualBytes) {
    // Binary mode keeps the bytes as written, with no newline translation on platforms that do it.
    std::ofstream out(path, std::ios::binary);
    // Numbers go out in the machine's own byte order, which is the WAV order on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // After this field come 4 bytes of WAVE, 24 of the format chunk and 8 of the data chunk's
    // header, 36 in all, and then the sound.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    // Bytes per second with two bytes a sample: 44100 Hz in stereo gives 176400.
    u32(rate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    // The header's promise, kept apart from the bytes written below so that a file can claim more
    // sound than it holds.
    u32(dataBytes);
    const std::vector<char> zeros(actualBytes, 0);
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// One way for a file to be bad. The name becomes part of the test's name, make puts the file at
// the path it gets (or leaves it missing), and says is a piece of the expected message. The makers
// capture nothing, so they convert to plain function pointers.
struct BadFile {
    const char* name;
    void (*make)(const fs::path&);
    const char* says;
};

const BadFile kBadFiles[] = {
    {"missing", [](const fs::path&) {}, "no such file"},
    {"folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
    {"empty", [](const fs::path& p) { std::ofstream(p).flush(); }, "the file is empty"},
    {"text", [](const fs::path& p) { std::ofstream(p) << "just some words, no sound at all\n"; },
     "not an audio file that can be read: no format the game reads"},
    {"no frames", [](const fs::path& p) { WriteWav(p, 44100, 1, 0, 0); }, "holds no audio"},
    {"truncated", [](const fs::path& p) { WriteWav(p, 44100, 1, 88200, 4410); }, "truncated"},
    {"truncated mp3",
     [](const fs::path& p) {
         // A copy is cut to half its size, so the built content itself stays whole for other
         // tests.
         const fs::path song = fs::path(GAME_BUILT_CONTENT_DIR) / "MusicData" / "tutorial_Voices.mp3";
         fs::copy_file(song, p);
         fs::resize_file(p, fs::file_size(song) / 2);
     },
     "truncated"},
    {"rate too high", [](const fs::path& p) { WriteWav(p, 1000000, 1, 2000, 2000); }, "sample rate"},
    {"rate too low", [](const fs::path& p) { WriteWav(p, 100, 1, 2000, 2000); }, "sample rate"},
    {"over 20 minutes",
     [](const fs::path& p) {
         // Silence compresses to almost nothing in FLAC, whose header gives the length.
         test_support::WriteAudioFile(p, std::vector<float>(8000 * 60 * 21, 0.0f), 1, 8000,
                                      SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
     },
     "longer than 20 minutes"},
};

class BadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, IsRefusedWithAMessageNamingTheFileAndTheFault) {
    const BadFile& c = GetParam();
    test_support::ScratchFolder folder;
    // The space and the odd extension are part of the test: the extension tells nothing about the
    // format, and the message must still hold the whole path.
    const fs::path path = folder / "player song.audio";
    c.make(path);
    const eng::AudioAnalysisResult r = eng::AnalyzeAudioFile(path, 48000);
    EXPECT_FALSE(r.ok);
    // A refused file leaves neither a clip nor a rhythm behind, so a caller can't pick up half a
    // result.
    EXPECT_FALSE(r.clip);
    EXPECT_FALSE(r.rhythm);
    EXPECT_NE(r.error.find(path.string()), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, testing::ValuesIn(kBadFiles), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold letters, digits and underscores, so "no frames" becomes "no_frames".
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST(AudioAnalysisAsync, RunsOnAWorkerAndIsHandedOverInAFrameWithItsCallbackOnce) {
    test_support::ScratchFolder folder;
    const fs::path good = folder / "good.wav";
    // Four bytes a frame, two channels of two bytes, make 44100 * 4 bytes one second.
    WriteWav(good, 44100, 2, 44100 * 4, 44100 * 4);  // a second of stereo silence
    eng::Engine engine;
    int calls = 0;
    auto op = eng::AnalyzeAudioFileAsync(good, [&](const eng::AudioAnalysisResult& r) {
        ++calls;
        EXPECT_TRUE(r.ok) << r.error;
    });
    auto bad = eng::AnalyzeAudioFileAsync(folder / "nothing.mp3");
    // Waits for the workers, so the checks that follow don't depend on timing: the work is over,
    // yet nothing is delivered before a frame runs.
    eng::JoinJobs();
    EXPECT_FALSE(op->isDone()) << "only a frame hands the result over";
    EXPECT_EQ(calls, 0);
    engine.Frame(1.0f / 60);
    // A failed analysis also counts as done; its result says that it failed.
    ASSERT_TRUE(op->isDone() && bad->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(op->progress(), 1.0f);
    ASSERT_TRUE(op->result().clip);
    EXPECT_NEAR(op->result().clip->lengthSeconds(), 1.0, 1e-3);
    EXPECT_TRUE(op->result().rhythm->onsets().empty()) << "silence has no onsets";
    EXPECT_FALSE(bad->result().ok);
    // A second frame would show a callback that stayed in the queue and ran again.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
