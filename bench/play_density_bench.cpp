// Play frames of charts far denser than the built-in ones: a chord every 15 ms with about 250
// notes in play, and one chart group of many notes played by itself (the time per note must
// not grow with the group's size).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "support/play_fixture.h"

namespace {

using play_test::ChartText;
using play_test::Entry;

// Chords of `perChord` opponent notes every `gap` seconds from 1 s on (opponent notes play
// themselves and never cost health).
std::vector<Entry> Chords(int chords, int perChord, float gap) {
    std::vector<Entry> out;
    for (int c = 0; c < chords; ++c)
        for (int lane = 0; lane < perChord; ++lane)
            out.push_back({1.0f + gap * static_cast<float>(c), lane, false, 0.0f, lane > 0});
    return out;
}

int NotesInPlay(const GameController& gc) {
    return static_cast<int>(gc.boxSquarePool.activeObjects().size() +
                            gc.boxSquareLongPool.activeObjects().size());
}

void BM_PlayFrameDensity(benchmark::State& state) {
    play_test::PlaySession s({.songId = "nova-reyes_first-light",
                              .testMode = false,
                              .timeMoving = 1.25f,
                              .stageChart = ChartText(Chords(4000, 2, 0.015f)),
                              .stageClipSeconds = 70.0f});
    if (!s.ok() || !s.RunUntil([&] { return NotesInPlay(s.gc()) >= 240; }, 3000)) {
        state.SkipWithError("the dense chart did not fill the screen");
        return;
    }
    long long notes = 0, frames = 0;
    for (auto _ : state) {
        s.Frame();
        notes += NotesInPlay(s.gc());
        ++frames;
    }
    state.counters["notes_in_play"] = frames ? static_cast<double>(notes) / frames : 0.0;
}
// 45 s of the chart, every iteration a moving frame.
BENCHMARK(BM_PlayFrameDensity)->Iterations(2700)->Unit(benchmark::kMicrosecond);

void BM_HitGroup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Entry> group;
    for (int i = 0; i < n; ++i) group.push_back({1.0f, i % 4, true, 0.0f, i > 0});
    const std::string chart = ChartText(group);
    for (auto _ : state) {
        play_test::PlaySession s({.songId = "nova-reyes_first-light",
                                  .testMode = true,
                                  .timeMoving = 1.25f,
                                  .stageChart = chart,
                                  .stageClipSeconds = 8.0f});
        if (!s.ok() || !s.RunUntil([&] { return s.gc().spawnedCount > 0; }, 3000)) {
            state.SkipWithError("the group was not spawned");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        const bool done = s.RunUntil([&] { ++frames; return s.gc().field().shared.passedCount >= n; }, 3000);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!done) {
            state.SkipWithError("the group did not play out");
            return;
        }
        state.SetIterationTime(took.count());
        state.counters["us_per_note"] = took.count() * 1e6 / n;
        state.counters["frames"] = frames;
    }
}
// From the frame the group is spawned to the frame its last note has left the screen.
BENCHMARK(BM_HitGroup)->Arg(1000)->Arg(10000)->Arg(30000)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
