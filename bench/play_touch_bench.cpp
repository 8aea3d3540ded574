// One play frame with four fingers held on the lanes and 32 notes on screen, and the heap
// allocations that moving frames and hits make (the aim is none).
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "alloc_counter.h"
#include "engine/input/scripted_input.h"
#include "support/play_fixture.h"

namespace {

// Chords of four short notes, 0.15 s apart, with a hold in every other chord.
std::string DenseChart() {
    nlohmann::json groups = nlohmann::json::array();
    int num = 0;
    for (int chord = 0; chord < 60; ++chord) {
        nlohmann::json group = nlohmann::json::array();
        const float t = 1.0f + 0.15f * static_cast<float>(chord);
        for (int lane = 0; lane < 4; ++lane) {
            const float length = (chord % 2 == 0 && lane == 3) ? 0.5f : 0.0f;
            group.push_back({{"num", ++num}, {"note_id", lane}, {"mustHitSection", lane % 2 == 0},
                             {"length", length}, {"size_y", 1.6}, {"start_time", t},
                             {"notes", {{{"note_id", lane}, {"start_time", t}, {"length", length},
                                         {"vol", 1.0}, {"sub_size_y", 0.0}}}},
                             {"extra_notes", nlohmann::json::array()}});
        }
        groups.push_back(group);
    }
    nlohmann::json chart = {
        {"songName", "Dense"}, {"singer", "Bench"}, {"bpm", 120}, {"speed_offset", 0.0},
        {"num_note", num}, {"min_length", 0}, {"max_length", 60000}, {"score_star_1", 1},
        {"score_star_2", 2}, {"score_star_3", 3},
        {"track_1", {{{"segment_name", "all"}, {"start_time", 0}, {"end_time", 60000},
                      {"speed", 1.0}, {"offset_time", 0}, {"notes", groups}}}},
    };
    return chart.dump();
}

// Notes in play whose head the play camera shows.
int NotesOnScreen(const play_test::PlaySession& s) {
    const eng::Camera& camera = *s.gc().mainCamera.Get();
    int n = 0;
    for (BoxBase* b : s.Notes()) {
        if (!b->gameObject().activeSelf()) continue;
        const float y = camera.WorldToScreenPoint(b->transform().position()).y;
        n += (y >= 0.0f && y <= static_cast<float>(camera.pixelHeight)) ? 1 : 0;
    }
    return n;
}

void BM_PlayFrameTouch(benchmark::State& state) {
    const std::string chart = DenseChart();
    play_test::PlaySetup setup;
    setup.songId = "nova-reyes_first-light";
    setup.testMode = false;
    setup.beforeStart = [&](GameController& gc) { gc.mapData->noteDatas = {chart, chart, chart}; };
    play_test::PlaySession s(std::move(setup));
    if (!s.ok() || !s.RunUntilPlaying()) {
        state.SkipWithError("the play session did not start");
        return;
    }
    GameController& gc = s.gc();
    GameController::notDie = true;  // the fingers and passing notes must not end the play
    if (!s.RunUntil([&] { return NotesOnScreen(s) >= 32; }, 3000)) {
        state.SkipWithError("fewer than 32 notes on screen");
        return;
    }
    auto& in = eng::ScriptedInput::Install();
    for (int lane = 0; lane < 4; ++lane) {
        const eng::Vec3 at = gc.defaulBoxPos[static_cast<size_t>(lane)]->transform().position();
        in.Down(lane, gc.mainCamera->WorldToScreenPoint({at.x, gc.JudgeLineY(), 0.0f}));
    }
    // A second of the song moving on under the held fingers: notes spawn from the pools, scroll,
    // pass the line and go back. Its allocations are reported apart from the timed frames.
    for (int i = 0; i < 30; ++i) s.Frame();
    const long long beforeMoving = AllocationCount();
    constexpr int kMovingFrames = 60;
    for (int i = 0; i < kMovingFrames; ++i) s.Frame();
    state.counters["allocs_per_moving_frame"] =
        static_cast<double>(AllocationCount() - beforeMoving) / kMovingFrames;

    // Then a second where every note is hit (each touches itself at the line, as autoplay
    // plays): judgements, score, health, popups and lane effects.
    GameConstants::TEST_MODE = true;
    const int passedBefore = gc.field().shared.passedCount;
    const long long beforeHits = AllocationCount();
    for (int i = 0; i < kMovingFrames; ++i) s.Frame();
    const int hits = gc.field().shared.passedCount - passedBefore;
    state.counters["allocs_per_hit"] =
        hits > 0 ? static_cast<double>(AllocationCount() - beforeHits) / hits : -1.0;
    state.counters["hits"] = hits;
    GameConstants::TEST_MODE = false;

    // The song holds still (frames of no time), so every measured frame is the same frame:
    // four held fingers tested against the notes on screen, and every note's own checks.
    for (int i = 0; i < 10; ++i) s.Frame(0.0f);
    const int onScreen = NotesOnScreen(s);
    if (onScreen < 32) {
        state.SkipWithError("fewer than 32 notes on screen when measuring");
        return;
    }
    state.counters["notes"] = onScreen;

    const long long before = AllocationCount();
    for (auto _ : state) s.Frame(0.0f);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    if (gc.gameState() != GameState::PLAYING) state.SkipWithError("play did not stay in PLAYING");
}
BENCHMARK(BM_PlayFrameTouch);

}  // namespace
