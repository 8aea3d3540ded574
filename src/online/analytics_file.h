#pragma once
// The desktop game's analytics sink: one JSON object a line in "analytics.jsonl" in the data
// folder. A line that would take the file past the size limit first moves the file aside to
// "analytics.jsonl.1" (replacing the older one), so at most two files of the limit are kept.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/analytics.h"

class AnalyticsFileSink final : public eng::AnalyticsSink {
public:
    static constexpr std::uintmax_t kRotateBytes = 1u << 20;
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsFileSink(std::filesystem::path folder,
                               std::uintmax_t rotateBytes = kRotateBytes);
    void Send(const eng::AnalyticsEvent& event) override;

    // One event as the line written (without the line end).
    static std::string ToJsonLine(const eng::AnalyticsEvent& event);

private:
    std::filesystem::path file_;
    std::uintmax_t rotateBytes_;
};
