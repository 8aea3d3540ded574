// Single-chart replies of any shape: deciding whether to store one must not crash, and one
// that is stored must load as a chart from the data folder the way play will load it.
// fuzz-sources: src/online/backend/backend_replies.cpp src/catalogue/chart_data.cpp src/catalogue/song.cpp src/core/game_constants.cpp src/core/string_utils.cpp src/engine/base/log.cpp src/engine/resources/resources.cpp src/engine/store/files.cpp src/engine/store/settings.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/chart_data.h"
#include "engine/base/log.h"
#include "online/backend/backend_replies.h"

namespace {
class StoredCopy : public ChartSource {
public:
    explicit StoredCopy(std::string text) : text_(std::move(text)) {}
    const std::vector<std::string>* StageCharts() const override { return nullptr; }
    std::optional<std::string> DataFile(const std::string&) const override { return text_; }
    std::optional<std::string> BuiltIn(const std::string&, std::string*) const override {
        return std::nullopt;
    }

private:
    std::string text_;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::SetLogSink([](eng::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!IsChartReply(200, text, "s1")) return 0;
    if (IsChartReply(500, text, "s1")) std::abort();
    const ChartLoadResult loaded = LoadChart("s1", "s1", DifficultMode::normal, StoredCopy(text));
    if (!loaded.ok || loaded.source != ChartOrigin::DataFolder) std::abort();
    return 0;
}
