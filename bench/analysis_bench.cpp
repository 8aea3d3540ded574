#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <filesystem>

#include "engine/analysis/audio_analysis.h"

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

}  // namespace
