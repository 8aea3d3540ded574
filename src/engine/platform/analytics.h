#pragma once
// Analytics events: design events (a ":"-joined name, sometimes a value), progression events
// (a status, a name, a score for complete and fail) and ad events. The game sends them through
// the current sink: the desktop game's writes JSON lines, tests record them, and without one
// they are dropped. Main thread only.
#include <memory>
#include <optional>
#include <string>

namespace eng {

struct AnalyticsEvent {
    enum class Kind { Design, Progression, Ad };
    Kind kind = Kind::Design;
    std::string name;  // design and progression
    std::optional<float> value;  // design
    std::string status;          // progression: "start", "complete" or "fail"
    std::optional<int> score;    // progression
    std::string action;          // ad: "show" or "failed_show"
    std::string adType;          // ad: "interstitial" or "rewarded_video"
    std::string network;         // ad: the network's short name
    std::string placement;       // ad
    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

// The three kinds, as the senders write them.
inline AnalyticsEvent DesignEvent(std::string name, std::optional<float> value = std::nullopt) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Design;
    e.name = std::move(name);
    e.value = value;
    return e;
}
inline AnalyticsEvent ProgressionEvent(std::string status, std::string name,
                                       std::optional<int> score = std::nullopt) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Progression;
    e.status = std::move(status);
    e.name = std::move(name);
    e.score = score;
    return e;
}
inline AnalyticsEvent AdEvent(std::string action, std::string adType, std::string network,
                              std::string placement) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Ad;
    e.action = std::move(action);
    e.adType = std::move(adType);
    e.network = std::move(network);
    e.placement = std::move(placement);
    return e;
}

void SendAnalytics(const AnalyticsEvent& event);
// Replaces the sink (null: events are dropped); returns the previous one.
std::unique_ptr<AnalyticsSink> SetAnalyticsSink(std::unique_ptr<AnalyticsSink> sink);

}  // namespace eng
