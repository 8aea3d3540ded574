// The cost of one frame of the object model.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/object/game_object.h"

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
