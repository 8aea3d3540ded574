/*
 * Decodes small WAV files on a worker and checks how the result reaches the main thread. JoinJobs
 * waits until the worker has finished, and only the engine's next frame marks the operation done
 * and runs the callback, so each test keeps these two steps apart.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/audio_decode.h"
#include "engine/engine.h"
#include "engine/time/jobs.h"

namespace {

namespace fs = std::filesystem;

// Writes a mono file at 48000 with a constant level. All files share the temporary folder, so each
// test needs a name of its own.
fs::path WriteWav(const std::string& name, int frames) {
    const fs::path p = fs::temp_directory_path() / name;
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(p.string().c_str(), SFM_WRITE, &info);
    std::vector<float> pcm(static_cast<size_t>(frames), 0.25f);
    sf_writef_float(f, pcm.data(), frames);
    sf_close(f);
    return p;
}

TEST(AsyncDecode, ResultArrivesOnceOnTheMainThreadInTheNextFrame) {
    eng::Engine engine;
    const fs::path wav = WriteWav("async_decode_ok.wav", 4800);
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    eng::AudioDecodeResult got;
    auto op = eng::DecodeAudioFileAsync(wav, [&](const eng::AudioDecodeResult& r) {
        ++calls;
        got = r;
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
    });
    eng::JoinJobs();
    EXPECT_FALSE(op->isDone());  // finished on the worker, but not handed over yet
    EXPECT_EQ(calls, 0);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(got.clip->frames(), 4800);
    // The operation keeps the same clip that the callback got.
    EXPECT_EQ(op->result().clip, got.clip);
    engine.RunFrames(3);
    EXPECT_EQ(calls, 1);
    fs::remove(wav);
}

TEST(AsyncDecode, AMissingFileIsReportedThroughTheSamePath) {
    eng::Engine engine;
    auto op = eng::DecodeAudioFileAsync(fs::temp_directory_path() / "no_such_song_here.mp3");
    eng::JoinJobs();
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->result().status, eng::AudioDecodeStatus::Missing);
}

TEST(AsyncDecode, ADecodeStillRunningWhenTheEngineEndsDeliversNothingToTheNext) {
    const fs::path wav = WriteWav("async_decode_late.wav", 48000);
    // Lives outside the block below, so a callback that came late would still have a valid counter
    // to raise.
    int calls = 0;
    {
        eng::Engine first;
        eng::DecodeAudioFileAsync(wav, [&](const eng::AudioDecodeResult&) { ++calls; });
    }
    // Lets the decode finish before the second engine runs its frames; otherwise a slow worker
    // alone could keep the count at zero.
    eng::JoinJobs();
    eng::Engine second;
    second.RunFrames(3);
    EXPECT_EQ(calls, 0);
    fs::remove(wav);
}

}  // namespace
