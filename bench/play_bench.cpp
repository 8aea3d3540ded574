// One headless play frame of the densest built-in chart, with its notes on screen: the song
// clock, spawning, scrolling and every note's checks (test mode plays the notes).
#include <benchmark/benchmark.h>

#include <functional>

#include "alloc_counter.h"
#include "support/play_fixture.h"

namespace {

constexpr const char* kDensestChart = "dex-orion_gravity-well";  // 202 notes at hard

void BM_PlayFrame(benchmark::State& state) {
    play_test::PlaySession s({.songId = kDensestChart, .difficulty = DifficultMode::hard});
    if (!s.ok() || !s.RunUntil([&] { return s.SongPosition() > 10.0f; }, 20000)) {
        state.SkipWithError("the song did not start");
        return;
    }
    long long notes = 0, frames = 0;
    for (auto _ : state) {
        s.Frame();
        notes += static_cast<long long>(s.gc().boxSquarePool.activeObjects().size() +
                                        s.gc().boxSquareLongPool.activeObjects().size());
        ++frames;
    }
    state.counters["notes_on_screen"] =
        benchmark::Counter(frames ? static_cast<double>(notes) / static_cast<double>(frames) : 0.0);
}
// About 50 s of the song after its first 10 s, so every iteration is a frame of play.
BENCHMARK(BM_PlayFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Autoplay of the same chart from its first note's spawn to its last note's end: the heap
// allocations made meanwhile (the aim is none).
void BM_AutoplayAllocations(benchmark::State& state) {
    for (auto _ : state) {
        play_test::PlaySession s({.songId = kDensestChart, .difficulty = DifficultMode::hard});
        GameController& gc = s.gc();
        const int notes = s.ok() ? s.clock().levelData().numNote : 0;
        if (notes == 0 || !s.RunUntil([&] { return gc.spawnedCount > 0; }, 20000)) {
            state.SkipWithError("the song did not start");
            return;
        }
        // Made before counting: the benchmark's own callback is no allocation of the play's.
        const std::function<bool()> playedOut = [&] { return gc.field().shared.passedCount >= notes; };
        const long long before = AllocationCount();
        if (!s.RunUntil(playedOut, 20000)) {
            state.SkipWithError("the song did not play out");
            return;
        }
        state.counters["allocs_first_to_last_note"] = static_cast<double>(AllocationCount() - before);
        state.counters["notes"] = notes;
    }
}
BENCHMARK(BM_AutoplayAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
