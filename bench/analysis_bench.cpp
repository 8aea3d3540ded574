#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analysis/audio_analysis.h"
#include "engine/audio/audio_decode.h"
#include "engine/audio/mixer.h"
#include "support/scratch_folder.h"

namespace {

// The built-in track with the most audio.
std::filesystem::path LongestSongTrack(double* seconds) {
    std::filesystem::path best;
    *seconds = 0;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(GAME_BUILT_CONTENT_DIR) / "MusicData", ec)) {
        if (entry.path().stem().string().ends_with("_Voices")) continue;
        SF_INFO info{};
        SNDFILE* f = sf_open(entry.path().c_str(), SFM_READ, &info);
        if (!f) continue;
        sf_close(f);
        const double s = info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0;
        if (s > *seconds) *seconds = s, best = entry.path();
    }
    return best;
}

// The whole analysis of a player's file: decoding, the mono mix, onsets and beats, and the
// clip made ready to play. realtime_factor is seconds of audio analysed per second.
void BM_AnalyzeSong(benchmark::State& state) {
    double seconds = 0;
    const auto path = LongestSongTrack(&seconds);
    if (path.empty()) {
        state.SkipWithError("no built-in song audio");
        return;
    }
    for (auto _ : state) {
        auto r = eng::AnalyzeAudioFile(path, 48000);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.rhythm);
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(path.filename().string());
}
BENCHMARK(BM_AnalyzeSong)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's resident memory in kB: now, or at its peak since ResetPeakMemory.
long ResidentKb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field)) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}
// Freed heap goes back to the system first, so that the peak counts what the work needs.
bool ResetPeakMemory() {
    malloc_trim(0);
    return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
}

// A player's file of the given length, 44.1 kHz stereo 16-bit WAV: a built-in song over and
// over, written a piece at a time.
bool WriteLongWav(const std::filesystem::path& to, double seconds) {
    double songSeconds = 0;
    const auto song = eng::DecodeAudioFile(LongestSongTrack(&songSeconds), 44100);
    if (!song.ok() || song.clip->channels() != 2) return false;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(to.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    auto left = static_cast<sf_count_t>(seconds * 44100);
    while (left > 0) {
        const sf_count_t n = std::min<sf_count_t>(left, song.clip->frames());
        sf_writef_float(f, song.clip->samples().data(), n);
        left -= n;
    }
    sf_close(f);
    return true;
}

// A player's file of Arg() seconds analysed, then played to its end through the mixer.
// peak_mb is the growth of resident memory over that; it should hardly grow with the length.
void BM_CustomSongMemory(benchmark::State& state) {
    const auto seconds = static_cast<double>(state.range(0));
    test_support::ScratchFolder folder;
    const auto path = folder / "player song.wav";
    if (!WriteLongWav(path, seconds)) {
        state.SkipWithError("cannot write the long file");
        return;
    }
    long peakKb = 0;
    for (auto _ : state) {
        if (!ResetPeakMemory()) {
            state.SkipWithError("cannot reset the peak of resident memory");
            return;
        }
        const long before = ResidentKb("VmRSS");
        auto r = eng::AnalyzeAudioFile(path, 48000);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        eng::Mixer mixer(48000);
        const auto voice = mixer.CreateVoice();
        mixer.SetClip(voice, r.clip);
        mixer.Play(voice);
        std::vector<float> out(4096 * eng::Mixer::kChannels);
        while (mixer.IsPlaying(voice)) mixer.Render(out.data(), 4096);
        peakKb = std::max(peakKb, ResidentKb("VmHWM") - before);
        benchmark::DoNotOptimize(r.rhythm);
    }
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["realtime_factor"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CustomSongMemory)->Arg(120)->Arg(1170)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
