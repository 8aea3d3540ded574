#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/settings.h"

namespace {

// One committed write, synced to disk before it returns, as every setter of the game does.
void BM_SettingsWrite(benchmark::State& state) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "settings-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        auto store = eng::SqliteSettings::Open(std::filesystem::path(folder) / "settings.db");
        if (!store) {
            state.SkipWithError("cannot open the store");
        } else {
            int i = 0;
            for (auto _ : state) store->SetInt("counter", ++i);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SettingsWrite);

}  // namespace
