// The cost of the paced desktop frame: play in a window with SDL's software renderer, one frame
// a display refresh as the game runs, given as processor time per second of play (cores). The
// window is SDL's off-screen one, so the figure holds the game's own work and not a display
// server's.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <memory>

#include "frontend/dialog.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/desktop/desktop.h"
#include "engine/store/settings.h"
#include "desktop_play.h"
#include "play/stage/stage_components.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_WindowFrameCpu(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameConstants::ResetToDefaults();
    eng::SetSettings(std::make_unique<eng::MemorySettings>());
    {
        eng::Engine engine(eng::EngineConfig{.headless = false});
        std::string error;
        auto desktop = eng::Desktop::Open({.width = 540, .height = 960, .software = true}, &error);
        RegisterStageComponents();
        RegisterDialogReaders();
        if (!desktop || !StartDesktopPlay(DefaultSongId(), DifficultMode::normal, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Into the song, past loading and the count-in.
        for (int i = 0; i < 300; ++i) engine.Frame(desktop->NextFrameTime());
        const int frames = static_cast<int>(state.range(0));
        double cores = 0, fps = 0;
        for (auto _ : state) {
            const double wall = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            for (int i = 0; i < frames; ++i) engine.Frame(desktop->NextFrameTime());
            const double took = Seconds(CLOCK_MONOTONIC) - wall;
            cores = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / took;
            fps = frames / took;
            state.SetIterationTime(took);
        }
        state.counters["cpu_cores"] = cores;
        state.counters["fps"] = fps;
        engine.Quit();
    }
    eng::SetSettings(nullptr);
    GameConstants::ResetToDefaults();
}
BENCHMARK(BM_WindowFrameCpu)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
