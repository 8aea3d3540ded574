// The chooser screen: a click on a singer's cell to its preview made (warm caches: each
// singer's template read once; the load runs inline, so all of it is main-thread work, plus
// the frame that makes the instance), and one frame of the screen with the previewed singer
// dancing on its beat, with the heap allocations such a frame makes (the aim is none).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/time/jobs.h"
#include "engine/ui/draw_list.h"
#include "frontend/chooser/chooser_screen.h"
#include "scenes.h"
#include "alloc_counter.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct ChooserGame {
    eng::Engine engine;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "chooser-bench";
    ChooserGame() {
        std::filesystem::create_directories(data);
        eng::SetJobMode(eng::JobMode::Inline);
        eng::SetSettings(nullptr);
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        eng::SetDataFolder(data);
        RegisterGameScenes();
        eng::SceneManager::LoadScene(kChooserScene);
        for (int i = 0; i < 90; ++i) engine.Frame(kDt);  // the overlay fades out and goes
    }
    ChooserController* screen() { return ChooserController::ins.Get(); }
};

void BM_ChooserPreview(benchmark::State& state) {
    ChooserGame game;
    ChooserController* screen = game.screen();
    if (!screen) {
        state.SkipWithError("the chooser did not load (is the content built?)");
        return;
    }
    screen->SelectTab(1);  // the opponents: eight singers
    const int cells = static_cast<int>(screen->rules().cells.size());
    auto preview = [&](int cell) {
        screen->OnCellClick(cell);
        while (screen->previewLoading()) game.engine.Frame(kDt);
    };
    for (int i = 0; i < cells; ++i) preview(i);  // warm
    if (!screen->previewInstance()) {
        state.SkipWithError("no preview was made");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        preview(next);
        next = (next + 1) % cells;
    }
    benchmark::DoNotOptimize(screen->previewModel().size());
    state.SetLabel(screen->previewModel());
}

void BM_MenuFrame_Chooser(benchmark::State& state) {
    ChooserGame game;
    if (!game.screen()) {
        state.SkipWithError("the chooser did not load (is the content built?)");
        return;
    }
    eng::DrawList list;
    for (auto _ : state) {
        game.engine.Frame(kDt);
        list.Build();
    }
    benchmark::DoNotOptimize(list.commands().size());
    const long long before = AllocationCount();
    constexpr int kIdle = 100;  // 1.7 s: the preview bounces on two beats at least
    for (int i = 0; i < kIdle; ++i) {
        game.engine.Frame(kDt);
        list.Build();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(kIdle);
}

}  // namespace

BENCHMARK(BM_ChooserPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrame_Chooser)->Name("BM_MenuFrame/Chooser")->Unit(benchmark::kMillisecond);
