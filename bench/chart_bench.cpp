// Chart loading against a bare JSON parse of the same text, for the largest built-in chart and
// a synthetic chart of 20,000 notes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "catalogue/chart_data.h"
#include "engine/base/log.h"
#include "engine/store/files.h"

namespace {

// Feeds LoadChart from memory: BuiltIn answers any name with the same text and the other two
// methods offer nothing, so no file is read through it. Each BuiltIn call returns a copy of the
// text, which counts in the load time.
class TextSource : public ChartSource {
public:
    explicit TextSource(const std::string& text) : text_(text) {}
    const std::vector<std::string>* StageCharts() const override { return nullptr; }
    std::optional<std::string> DataFile(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> BuiltIn(const std::string&, std::string*) const override {
        return text_;
    }

private:
    // Held by reference, so the text must outlive the source; the registered texts are function
    // statics.
    const std::string& text_;
};

// 20,000 sections of one record each, in groups of two, over ten segments.
std::string SyntheticChart() {
    // 20,000 / 10 / 2 gives 1,000 groups per segment. The counts must divide evenly, and num_note
    // in the text below repeats kNotes by hand, so change both together.
    constexpr int kNotes = 20000, kSegments = 10, kPerGroup = 2;
    std::string out = R"({"songName":"Synthetic","singer":"Bench","bpm":140,"speed_offset":0.5,)"
                      R"("min_length":0,"max_length":4,"num_note":20000,"track_1":[)";
    // Runs on across segments, so num is unique, from 0 to 19,999. Note 3, for example, gets
    // note_id 3, mustHitSection false (3 % 3 is 0) and start_time 0.375000.
    int note = 0;
    for (int s = 0; s < kSegments; ++s) {
        out += s ? "," : "";
        out += R"({"start_time":)" + std::to_string(s * 20000) + R"(,"end_time":)" +
               std::to_string((s + 1) * 20000) + R"(,"speed":1,"offset_time":0,"notes":[)";
        for (int g = 0; g < kNotes / kSegments / kPerGroup; ++g) {
            out += g ? ",[" : "[";
            for (int k = 0; k < kPerGroup; ++k, ++note) {
                const std::string t = std::to_string(note * 0.125);
                out += k ? "," : "";
                out += R"({"num":)" + std::to_string(note) + R"(,"note_id":)" +
                       std::to_string(note % 8) + R"(,"mustHitSection":)" +
                       (note % 3 ? "true" : "false") + R"(,"length":0,"size_y":1,"start_time":)" +
                       t + R"(,"notes":[{"note_id":)" + std::to_string(note % 8) +
                       R"(,"start_time":)" + t + R"(,"vol":1,"length":0,"sub_size_y":0}]})";
            }
            out += "]";
        }
        out += "]}";
    }
    return out + "]}";
}

void ChartLoad(benchmark::State& state, const std::string* text) {
    // Keeps messages below Warning out of the timed work.
    eng::SetLogLevel(eng::LogLevel::Warning);
    TextSource source(*text);
    for (auto _ : state) {
        ChartLoadResult r = LoadChart("bench", "bench", DifficultMode::normal, source);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        benchmark::DoNotOptimize(r.chart.segments.data());
    }
    // Counts the same bytes as JsonParse does for this text, so the two throughputs compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text->size()));
}

void JsonParse(benchmark::State& state, const std::string* text) {
    for (auto _ : state) {
        // The false turns exceptions off: malformed text gives a discarded value instead of a
        // throw.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        benchmark::DoNotOptimize(j.is_discarded());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text->size()));
}

// Keeps a benchmark's name in the results, with the reason, when its input is absent.
void Skip(benchmark::State& state, const char* why) {
    for (auto _ : state) {
    }
    state.SkipWithError(why);
}

// Registration runs as this constant is initialised, before main, and picks the built-in chart at
// run time. The texts are static because the benchmarks keep pointers to them and run after this
// lambda has returned.
const bool kRegistered = [] {
    static const std::string synthetic = SyntheticChart();
    benchmark::RegisterBenchmark("BM_ChartLoad/synthetic-20000", ChartLoad, &synthetic);
    benchmark::RegisterBenchmark("BM_JsonParse/synthetic-20000", JsonParse, &synthetic);

    std::filesystem::path largest;
    std::uintmax_t largestSize = 0;
    std::error_code ec;
    const std::filesystem::path level = std::filesystem::path(GAME_BUILT_CONTENT_DIR) / "Level";
    for (const auto& entry : std::filesystem::directory_iterator(level, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::uintmax_t size = entry.file_size(ec);
        // A failed file_size returns the largest possible value, so without the ec test such an
        // entry would win.
        if (!ec && size > largestSize) {
            largestSize = size;
            largest = entry.path();
        }
    }
    if (largest.empty()) {
        const char* why = "built-in content not generated (build the content target)";
        benchmark::RegisterBenchmark("BM_ChartLoad/builtin", Skip, why);
        benchmark::RegisterBenchmark("BM_JsonParse/builtin", Skip, why);
        return true;
    }
    static const std::string builtin = eng::ReadFile(largest).value_or(std::string());
    const std::string name = largest.stem().string();
    benchmark::RegisterBenchmark(("BM_ChartLoad/" + name).c_str(), ChartLoad, &builtin);
    benchmark::RegisterBenchmark(("BM_JsonParse/" + name).c_str(), JsonParse, &builtin);
    return true;
}();

}  // namespace
