/*
 * Times the sound work in three parts: mixing buffers of noise held in memory, decoding the
 * longest built-in MP3 whole, and mixing that song while its clip is streamed. Each benchmark does
 * its set-up before the timed loop, so that the loop holds only the work under test. LongestSong
 * picks the file for the last two, which need the built content; the first makes its own clips. A
 * buffer_share below 1 means that the work keeps ahead of playback.
 */
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/analysis/audio_analysis.h"
#include "engine/audio/audio_decode.h"
#include "engine/audio/mixer.h"

namespace {

eng::AudioClipPtr Noise(const char* name, double seconds, int channels, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-0.3f, 0.3f);
    // Cutting to whole frames before multiplying by the channels keeps every frame complete: 60 s
    // of stereo is 2,880,000 frames, or 5,760,000 samples.
    std::vector<float> s(static_cast<size_t>(seconds * 48000) * channels);
    for (float& x : s) x = d(rng);
    return eng::AudioClip::FromPcm(name, std::move(s), channels, 48000);
}

// One 512-frame buffer of a song (instrumental and voices) with six effects over it, all at a
// playback rate other than 1. buffer_share is the time taken over the buffer's duration.
void BM_Mix512(benchmark::State& state) {
    constexpr int kFrames = 512;
    eng::Mixer mixer(48000);
    auto inst = Noise("inst", 60, 2, 1);
    auto voices = Noise("voices", 60, 2, 2);
    auto effect = Noise("effect", 1, 1, 3);
    std::vector<eng::Mixer::VoiceId> ids;
    for (const auto& clip : {inst, voices}) {
        auto v = mixer.CreateVoice();
        mixer.SetClip(v, clip);
        mixer.SetLoop(v, true);
        ids.push_back(v);
    }
    // ids holds just the two song voices here, so they start together; the effects join the list
    // later, for the pitch loop.
    mixer.PlayTogether(ids);
    for (int i = 0; i < 6; ++i) {
        auto v = mixer.CreateVoice();
        mixer.SetClip(v, effect);
        // Without looping, a 1 s effect at rate 1.25 would end after 38,400 output frames, 75
        // buffers, and later iterations would mix less.
        mixer.SetLoop(v, true);
        mixer.SetVolume(v, 0.5f);
        mixer.Play(v);
        ids.push_back(v);
    }
    for (auto v : ids) mixer.SetPitch(v, 1.25f);
    std::vector<float> out(kFrames * eng::Mixer::kChannels);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double bufferSeconds = static_cast<double>(kFrames) / 48000.0;
    // kIsRate divides the audio rendered by the time taken and kInvert turns that over: 0.1 ms for
    // a buffer of 10.67 ms gives about 0.009.
    state.counters["buffer_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix512);

std::filesystem::path LongestSong() {
    std::filesystem::path best;
    // Starting below zero lets a file with a length of 0 still be chosen when nothing longer
    // exists.
    double bestSeconds = -1;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(GAME_BUILT_CONTENT_DIR) / "MusicData";
    // With ec, a missing folder gives an empty walk instead of an exception, and the returned path
    // is then empty.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".mp3") continue;
        SF_INFO info{};
        SNDFILE* f = sf_open(e.path().string().c_str(), SFM_READ, &info);
        if (!f) continue;
        const double seconds = info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0;
        sf_close(f);
        if (seconds > bestSeconds) {
            bestSeconds = seconds;
            best = e.path();
        }
    }
    return best;
}

void BM_DecodeLongestSong(benchmark::State& state) {
    const auto path = LongestSong();
    if (path.empty()) {
        state.SkipWithError("no .mp3 under " GAME_BUILT_CONTENT_DIR "/MusicData/ (build the content first)");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        auto r = eng::DecodeAudioFile(path, 48000);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        seconds = r.clip->lengthSeconds();
        benchmark::DoNotOptimize(r.clip);
    }
    state.SetLabel(path.filename().string());
    state.counters["song_seconds"] = seconds;
}
BENCHMARK(BM_DecodeLongestSong)->Unit(benchmark::kMillisecond);

// 512-frame buffers of a player's song streamed from its file (an MP3 at 44.1 kHz, played at
// 48 kHz), with the main thread reading ahead every third buffer, as its frames do.
// buffer_share is the mean time of both over the buffer's duration; worst_buffer_us is the
// slowest buffer on the device, which then reads nothing from the file.
void BM_Mix512Streamed(benchmark::State& state) {
    constexpr int kFrames = 512;
    const auto path = LongestSong();
    // The analysis is made once, outside the timing, and is not attempted on an empty path.
    const auto song = path.empty() ? eng::AudioAnalysisResult{} : eng::AnalyzeAudioFile(path, 48000);
    if (!song.ok) {
        state.SkipWithError("no song to stream (build the content first)");
        return;
    }
    eng::Mixer mixer(48000);
    const auto voice = mixer.CreateVoice();
    mixer.SetClip(voice, song.clip);
    mixer.SetLoop(voice, true);
    mixer.Play(voice);
    std::vector<float> out(kFrames * eng::Mixer::kChannels);
    double worst = 0;
    int buffers = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        // Only the rendering lies inside this clock; ReadAhead comes after it, so its cost counts
        // in buffer_share but not in the worst buffer.
        worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        // Runs after buffers 3, 6, 9 and so on, once per 32 ms of sound.
        if (++buffers % 3 == 0) mixer.ReadAhead();
    }
    const double bufferSeconds = static_cast<double>(kFrames) / 48000.0;
    state.counters["buffer_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst_buffer_us"] = worst;
}
BENCHMARK(BM_Mix512Streamed);

}  // namespace
