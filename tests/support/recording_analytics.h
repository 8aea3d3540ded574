#pragma once
// An analytics sink for tests: installed for the life of the object, it keeps every event sent,
// in order, and restores the previous sink at the end.
#include <memory>
#include <vector>

#include "engine/platform/analytics.h"

namespace test_support {

class RecordedAnalytics {
public:
    RecordedAnalytics() : previous_(eng::SetAnalyticsSink(std::make_unique<Sink>(events_))) {}
    ~RecordedAnalytics() { eng::SetAnalyticsSink(std::move(previous_)); }
    RecordedAnalytics(const RecordedAnalytics&) = delete;
    RecordedAnalytics& operator=(const RecordedAnalytics&) = delete;

    const std::vector<eng::AnalyticsEvent>& events() const { return *events_; }
    void Clear() { events_->clear(); }

private:
    using List = std::shared_ptr<std::vector<eng::AnalyticsEvent>>;
    struct Sink final : eng::AnalyticsSink {
        explicit Sink(List l) : list(std::move(l)) {}
        void Send(const eng::AnalyticsEvent& e) override { list->push_back(e); }
        List list;
    };
    List events_ = std::make_shared<std::vector<eng::AnalyticsEvent>>();
    std::unique_ptr<eng::AnalyticsSink> previous_;
};

}  // namespace test_support
