// The free-play screen over a catalogue of 10 000 songs: a search typed letter by letter (each
// letter narrows the last result) and a fresh one, and a frame of the song list while it
// scrolls, with the heap allocations of those frames and the cells alive (the aim: none, and a
// number that does not grow with the rows).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "catalogue/working_songs.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/store/settings.h"
#include "frontend/free_play/free_play_controller.h"
#include "frontend/free_play/list_song_rules.h"
#include "frontend/ui_components.h"
#include "alloc_counter.h"

namespace {

constexpr int kSongs = 10000;

// Names like the catalogue's, with a few accented singers among them.
SongList MakeCatalogue() {
    static const char* singers[] = {"Nova Reyes", "Kip Lumen", "Mara Vale", "Dex Orion", "Juno Park",
                                    "Rio Sato", "Lyra Moss", "Tempo Twins", "Ngọc Ánh", "Đức Trí"};
    static const char* words[] = {"Light", "Rocket", "Echo", "Neon", "Heart", "Arcade", "Tide",
                                  "Harbor", "Gravity", "Candy", "Desert", "Forest", "Bloom"};
    SongList songs;
    for (int i = 0; i < kSongs; ++i) {
        const std::string id = "song-" + std::to_string(i);
        auto song = std::make_shared<Song>(id, id, std::string(words[i % 13]) + " " + words[(i / 13) % 13] + " " +
                                                       std::to_string(i),
                                           singers[i % 10], true, false, true, true);
        song->week = 1 + i / 3;
        song->UpdateAccentFreeNames();
        songs.push_back(song);
    }
    return songs;
}

struct Catalogue {
    SongList songs = MakeCatalogue();
    Catalogue() { WorkingSongs::SetSource([this] { return &songs; }); }
    ~Catalogue() { WorkingSongs::SetSource(nullptr); }
};

void BM_SongSearch(benchmark::State& state) {
    Catalogue catalogue;
    ListSongRules rules;
    const bool fresh = state.range(0) == 1;
    const std::string word = "tempo twins";
    std::size_t letters = 1;
    for (auto _ : state) {
        if (fresh) {
            rules.onToggleSearch();
            benchmark::DoNotOptimize(rules.SearchSongs("heart"));
            continue;
        }
        // One more letter of the word; the first letter searches the whole list.
        if (letters > word.size()) {
            state.PauseTiming();
            rules.onToggleSearch();
            benchmark::DoNotOptimize(rules.SearchSongs(word.substr(0, 1)));
            letters = 2;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(rules.SearchSongs(word.substr(0, letters++)));
    }
    state.SetLabel(fresh ? "fresh search" : "each typed letter");
}
BENCHMARK(BM_SongSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FreePlayScroll(benchmark::State& state) {
    Catalogue catalogue;
    eng::SetSettings(nullptr);
    eng::Engine engine;
    eng::ScriptedInput::Install();
    RegisterFrontendUiComponents();
    eng::RegisterFocusScopeReader();
    RegisterFreePlayReaders();
    std::string error;
    eng::GameObject* root = eng::ui::InstantiateScreen(kFreePlayTemplate, nullptr, &error);
    if (!root) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::DrawList draw;
    auto frame = [&] {
        engine.Frame(1.0f / 60);
        draw.Build();
    };
    frame();
    frame();
    FreePlayController* screen = FreePlayController::ins.Get();
    eng::ListView* list = screen ? screen->list.Get() : nullptr;
    eng::ScrollRect* view = list ? list->gameObject().GetComponent<eng::ScrollRect>() : nullptr;
    if (!view) {
        state.SkipWithError("no song list");
        return;
    }
    float y = 0;
    auto scroll = [&] {
        y += 23.0f;
        if (y > 900000.0f) y = 0;
        view->SetOffset({0, y});
        frame();
    };
    for (int i = 0; i < 200; ++i) scroll();  // every kind of cell made once
    for (auto _ : state) scroll();
    const long long before = AllocationCount();
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i) scroll();
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(kFrames);
    state.counters["rows"] = list->rowCount();
    state.counters["cells_made"] = list->createdCells();
}
BENCHMARK(BM_FreePlayScroll)->Unit(benchmark::kMillisecond);

}  // namespace
