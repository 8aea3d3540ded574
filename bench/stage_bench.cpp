// The cost of loading a stage: its template instantiated with its three singers, once the
// templates, pictures and animation controllers are cached (every stage after the first).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/render/picture_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template/template.h"
#include "play/stage/stage_components.h"

namespace {

struct StageSize {
    int objects = 0;
    long long pixels = 0;  // of the pictures its renderers show
    bool operator<(const StageSize& o) const {
        return objects != o.objects ? objects < o.objects : pixels < o.pixels;
    }
};

StageSize SizeOf(eng::GameObject& root) {
    StageSize size;
    std::vector<eng::GameObject*> stack{&root};
    while (!stack.empty()) {
        eng::GameObject* g = stack.back();
        stack.pop_back();
        ++size.objects;
        if (auto* sr = g->GetComponent<eng::SpriteRenderer>(); sr && sr->sprite)
            size.pixels += static_cast<long long>(sr->sprite->width) * sr->sprite->height;
        for (eng::GameObject* c : g->children()) stack.push_back(c);
    }
    return size;
}

// The largest of the week stages, by objects and then by picture area; empty when none loads.
std::string LargestStage(std::string* error) {
    std::string best;
    StageSize bestSize;
    for (int week = 0; week < 20; ++week) {
        const std::string path = "stages/week" + std::to_string(week);
        eng::InstantiateResult made = eng::Instantiate(path, nullptr);
        if (!made.object) {
            if (week == 0) *error = made.error;
            continue;
        }
        const StageSize size = SizeOf(*made.object);
        if (best.empty() || bestSize < size) {
            best = path;
            bestSize = size;
        }
        eng::Destroy(made.object);
    }
    return best;
}

void BM_LoadStage(benchmark::State& state) {
    eng::Engine engine;
    RegisterStageComponents();
    RegisterDialogReaders();
    std::string error;
    const std::string path = LargestStage(&error);
    if (path.empty()) {
        state.SkipWithError(("no stage loads: " + error).c_str());
        return;
    }
    engine.Frame(1.0f / 60);  // the stages made while choosing are gone
    int objects = 0;
    for (auto _ : state) {
        eng::InstantiateResult made = eng::Instantiate(path, nullptr);
        state.PauseTiming();
        if (!made.object) {
            state.SkipWithError(made.error.c_str());
            break;
        }
        objects = SizeOf(*made.object).objects;
        eng::Destroy(made.object);
        engine.Frame(1.0f / 60);
        state.ResumeTiming();
    }
    state.SetLabel(path);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_LoadStage)->Unit(benchmark::kMicrosecond);

}  // namespace
