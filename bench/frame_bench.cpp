// The cost of one frame of the object model.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"

#include <vector>

namespace {

struct Mover : eng::Component {
    float x = 0;
    void Update() override { x += 1.0f; }
};

// One frame over 1,000 objects with an Update each (started, so steady-state frames).
void BM_Frame1000Objects(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < 1000; ++i) eng::CreateObject("mover")->AddComponent<Mover>();
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Objects);

}  // namespace

namespace {

// Destroys the objects it was given, first made first, as a pool does when its owner goes.
struct PoolOwner : eng::Component {
    std::vector<eng::Ref<eng::GameObject>> objects;
    void OnDestroy() override {
        for (auto& ref : objects)
            if (eng::GameObject* g = ref.Get()) eng::Destroy(g);
    }
};

struct Tag : eng::Component {};

// A scene change over N pooled objects, each with a component and a child, as notes are:
// with layout 0 they are siblings under one container that their pool destroys one by one;
// with layout 1 they are roots of the scene.
void BM_SceneTeardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool roots = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::Engine engine;
            eng::SceneManager::RegisterScene("empty", nullptr);
            eng::GameObject* container = roots ? nullptr : eng::CreateObject("container");
            auto* owner = eng::CreateObject("pool")->AddComponent<PoolOwner>();
            for (int i = 0; i < n; ++i) {
                eng::GameObject* g = eng::CreateObject("note", container);
                g->AddComponent<Tag>();
                eng::CreateObject("icon", g)->AddComponent<Tag>();
                owner->objects.push_back(g->Self());
            }
            engine.Frame(1.0f / 60);
            state.ResumeTiming();
            eng::SceneManager::LoadScene("empty");
            engine.Frame(1.0f / 60);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SceneTeardown)
    ->ArgNames({"objects", "roots"})
    ->ArgsProduct({{1000, 30000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
