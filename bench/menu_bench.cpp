// The menu screens: building a screen's scene from its template with warm caches (one frame
// that switches to it), and an idle frame of it once its entrance is over: time, and the heap
// allocations of a frame in which nothing changes (the aim is none).
#include <benchmark/benchmark.h>

#include <string>

#include "audio/sound_manager.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/object/scene.h"
#include "engine/ui/draw_list.h"
#include "engine/resources/resources.h"
#include "engine/store/settings.h"
#include "frontend/home/home_controller.h"
#include "frontend/menu/menu_flow.h"
#include "alloc_counter.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct MenuBench {
    eng::Engine engine;
    eng::ScriptedInput& input = eng::ScriptedInput::Install();
    eng::DrawList list;

    explicit MenuBench(const char* scene) {
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        SetMenuServicesSetUp([] { AudioManager2::Instance(); });
        RegisterHomeScene();
        // Once, so the template, its pictures and the music are cached.
        Load(scene);
    }
    ~MenuBench() { SetMenuServicesSetUp({}); }
    void Load(const char* scene) {
        eng::SceneManager::LoadScene(scene);
        Frame();
    }
    void Frame() {
        engine.Frame(kDt);
        list.Build();
    }
};

// The title screen was made from its template, not the error shown in its place.
bool Built(benchmark::State& state) {
    if (eng::FindFirstObjectByType<HomeController>()) return true;
    state.SkipWithError("the title screen did not load (is the content built?)");
    return false;
}

void BM_LoadScene(benchmark::State& state, const char* scene) {
    MenuBench menu(scene);
    if (!Built(state)) return;
    for (auto _ : state) menu.Load(scene);
    state.counters["commands"] = static_cast<double>(menu.list.commands().size());
}
BENCHMARK_CAPTURE(BM_LoadScene, Home, kHomeScene)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state, const char* scene) {
    MenuBench menu(scene);
    if (!Built(state)) return;
    for (int i = 0; i < 120; ++i) menu.Frame();  // past the entrance and the music's fade-in
    for (auto _ : state) menu.Frame();
    const long long before = AllocationCount();
    constexpr int kIdle = 50;
    for (int i = 0; i < kIdle; ++i) menu.Frame();
    state.counters["allocs_per_idle_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(kIdle);
    state.counters["commands"] = static_cast<double>(menu.list.commands().size());
}
BENCHMARK_CAPTURE(BM_MenuFrame, Home, kHomeScene)->Unit(benchmark::kMillisecond);

}  // namespace
