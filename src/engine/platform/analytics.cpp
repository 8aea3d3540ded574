/*
 * Passes analytics events to one process-wide sink, which starts out null and can be swapped, the
 * old one going back to the caller.
 */
#include "engine/platform/analytics.h"

namespace eng {
namespace {
std::unique_ptr<AnalyticsSink>& Sink() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}
}  // namespace

void SendAnalytics(const AnalyticsEvent& event) {
    if (Sink()) Sink()->Send(event);
}

std::unique_ptr<AnalyticsSink> SetAnalyticsSink(std::unique_ptr<AnalyticsSink> sink) {
    std::swap(Sink(), sink);
    return sink;
}

}  // namespace eng
