// The mode-select screen: loading its scene (warm caches), one idle frame of it with its draw
// list and the heap allocations such a frame makes (the aim is none), and mounting the week
// pack the build made, checked through the folder client.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "catalogue/level_controller.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/ui/draw_list.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "frontend/menu/menu_flow.h"
#include "online/week_pack_loader.h"
#include "scenes.h"
#include "alloc_counter.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct MenuGame {
    eng::Engine engine;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "mode-select-bench";
    MenuGame() {
        std::filesystem::create_directories(data);
        eng::SetSettings(nullptr);
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        eng::SetDataFolder(data);
        RegisterGameScenes();
    }
    // Loads the scene and runs until its screen has started and the overlay has gone.
    void Open() {
        eng::SceneManager::LoadScene(kModeSelectScene);
        for (int i = 0; i < 3; ++i) engine.Frame(kDt);
    }
};

void BM_LoadScene_ModeSelect(benchmark::State& state) {
    MenuGame game;
    game.Open();  // warm: templates and pictures read once
    for (auto _ : state) {
        eng::SceneManager::LoadScene(kModeSelectScene);
        game.engine.Frame(kDt);  // the switch and the screen's first frame
    }
}

void BM_MenuFrame_ModeSelect(benchmark::State& state) {
    MenuGame game;
    game.Open();
    for (int i = 0; i < 90; ++i) game.engine.Frame(kDt);  // the overlay fades out and goes
    eng::DrawList list;
    for (auto _ : state) {
        game.engine.Frame(kDt);
        list.Build();
    }
    benchmark::DoNotOptimize(list.commands().size());
    const long long before = AllocationCount();
    constexpr int kIdle = 100;
    for (int i = 0; i < kIdle; ++i) {
        game.engine.Frame(kDt);
        list.Build();
    }
    state.counters["allocs_per_idle_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(kIdle);
}

void BM_LoadPack(benchmark::State& state) {
    eng::Engine engine;
    eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    WeekPackLoader loader(eng::MakeFolderPackClient(eng::ContentRoot() / "packs", 1u << 30));
    for (auto _ : state) {
        loader.LoadPack("week7", nullptr, nullptr);  // releases the one held
        while (!loader.isDone()) loader.Frame();
        if (!loader.hasAsset()) state.SkipWithError("the pack week7 does not load");
    }
}

}  // namespace

BENCHMARK(BM_LoadScene_ModeSelect)->Name("BM_LoadScene/ModeSelect")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrame_ModeSelect)->Name("BM_MenuFrame/ModeSelect")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPack)->Unit(benchmark::kMillisecond);
