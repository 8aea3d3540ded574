// Chart texts of any shape: the loader must not crash, and a chart it accepts must keep the
// promises the song clock relies on (no empty segment, no empty note group, bpm above 0).
// fuzz-sources: src/catalogue/chart_data.cpp src/catalogue/song.cpp src/core/game_constants.cpp src/core/string_utils.cpp src/engine/base/log.cpp src/engine/resources/resources.cpp src/engine/store/files.cpp src/engine/store/settings.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/chart_data.h"
#include "engine/base/log.h"

namespace {

class OneTextSource : public ChartSource {
public:
    explicit OneTextSource(std::string text) : text_(std::move(text)) {}
    const std::vector<std::string>* StageCharts() const override { return nullptr; }
    std::optional<std::string> DataFile(const std::string&) const override { return text_; }
    std::optional<std::string> BuiltIn(const std::string&, std::string*) const override {
        return text_;
    }

private:
    std::string text_;
};

void Check(const ChartLoadResult& r) {
    if (!r.ok) {
        if (r.error.empty() || !r.chart.segments.empty()) std::abort();
        return;
    }
    if (r.chart.bpm <= 0) std::abort();
    for (const ChartSegment& segment : r.chart.segments) {
        if (segment.notes.empty()) std::abort();
        for (const NoteGroup& group : segment.notes)
            if (group.empty()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::SetLogSink([](eng::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(ParseChart(text, "fuzz"));
    Check(LoadChart("fuzz", "fuzz", DifficultMode::hard, OneTextSource(text)));
    return 0;
}
