// One UI frame: the layout, the pointer routing and hit tests, and the draw list of a screen of
// 200 widgets beside a recycling list of 10 000 rows that scrolls; and the heap allocations of
// a frame in which nothing changes (the aim is none).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "alloc_counter.h"

namespace {

using eng::ui::Box;

// Members are built in declaration order, so the engine exists before the scripted input and the
// draw list, and is destroyed after them. The constructor then fills `view`, which the benchmark
// moves to scroll the list.
struct UiScreen {
    eng::Engine engine;
    eng::ScriptedInput& input = eng::ScriptedInput::Install();
    eng::DrawList list;
    eng::ScrollRect* view = nullptr;

    UiScreen() {
        eng::GameObject* root = eng::CreateObject("Canvas");
        root->AddComponent<eng::Canvas>()->referenceResolution = {540, 960};
        eng::GameObject* grid = eng::ui::Element(root, "Grid", Box::TopLeft({0, 0}, {540, 560}));
        auto* g = grid->AddComponent<eng::GridLayoutGroup>();
        // All 200 cells fit the 540 by 560 grid: 10 across take 10 * 50 + 9 * 4 = 536, and 20 down
        // take 20 * 26 + 19 * 2 = 558.
        g->cellSize = {50, 26};
        g->cellSpacing = {4, 2};
        // The remainder picks the widget, giving 50 of each kind; the labels carry a colour tag,
        // so their text is more than one plain run.
        for (int i = 0; i < 200; ++i) {
            const Box cell = Box::TopLeft({0, 0}, {50, 26});
            switch (i % 4) {
                case 0: eng::ui::MakeButton(grid, "b" + std::to_string(i), "Go", cell); break;
                case 1: eng::ui::MakeToggle(grid, "t" + std::to_string(i), "On", cell); break;
                case 2: eng::ui::MakeSlider(grid, "s" + std::to_string(i), cell); break;
                default: {
                    eng::GameObject* l = eng::ui::Element(grid, "l" + std::to_string(i), cell);
                    eng::ui::AddLabel(l, "Label <color=#ff8800>" + std::to_string(i) + "</color>", 14, {1, 1, 1, 1});
                }
            }
        }
        view = eng::ui::MakeScrollView(root, "List", Box::TopLeft({0, 580}, {540, 380}));
        auto* lv = view->gameObject().AddComponent<eng::ListView>();
        // The one template, index 0, which `cellTemplate` returns for every row. Its label starts
        // empty because `bind` writes the text.
        lv->templates = {[](eng::GameObject* p) {
            eng::GameObject* row = eng::ui::Element(p, "Row", Box::Fill());
            eng::ui::AddImage(row, {0.2f, 0.2f, 0.3f, 1});
            eng::ui::AddLabel(row, "", 20, {1, 1, 1, 1});
            return row;
        }};
        lv->source = {.count = [] { return 10000; },
                      .rowHeight = [](int) { return 48.0f; },
                      .cellTemplate = [](int) { return 0; },
                      .bind = [](eng::GameObject& cell, int row) {
                          // Cells are reused, so the text must be set on every bind; the template
                          // has to keep a Text, as the result is used unchecked.
                          cell.GetComponentInChildren<eng::Text>()->text = "Row " + std::to_string(row);
                      }};
        lv->Reload();
        // Run here, the first frames' setup work stays out of the timed loop.
        Frame();
        Frame();
    }
    // The draw list is built after the engine's frame, so it shows that frame's state. The hit
    // tests count in both the time and the idle allocations.
    void Frame() {
        engine.Frame(1.0f / 60);
        list.Build();
        // The hit tests a frame of pointers makes.
        for (int i = 0; i < 4; ++i)
            benchmark::DoNotOptimize(eng::UiLayout::Shared().HitTest({100.0f + 100 * i, 500.0f}));
    }
};

void BM_UiFrame(benchmark::State& state) {
    UiScreen ui;
    float y = 0;
    for (auto _ : state) {
        y += 7.0f;
        // The rows are 10000 * 48 = 480000 high and the view 380, so wrapping at 400000 keeps the
        // offset short of the end at 479620.
        if (y > 400000.0f) y = 0;
        ui.view->SetOffset({0, y});
        ui.Frame();
    }
    benchmark::DoNotOptimize(ui.list.commands().size());
    state.counters["commands"] = static_cast<double>(ui.list.commands().size());
    // Frames in which nothing changes.
    const long long before = AllocationCount();
    constexpr int kIdle = 50;
    // The offset is left where the last timed frame put it, so no row moves.
    for (int i = 0; i < kIdle; ++i) ui.Frame();
    state.counters["allocs_per_idle_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(kIdle);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

}  // namespace
