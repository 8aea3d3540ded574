/*
 * Gives the advert tests an AdsManager whose two networks keep the callbacks they receive, so that
 * a test fires each one itself. SetUp builds the manager and runs one frame to start it; InitFirst
 * then reports the first network as ready, which must come before Loaded can find an advert to
 * report. Deliver fires a report and runs a frame, since the manager acts on reports from a queue.
 * What the manager did is read from the fakes' counters, the overlay's calls and the recorded
 * analytics.
 */
#pragma once
// The advert control on a headless engine, over networks the test drives by hand: every load,
// report and finish happens when the test says. A recording overlay, recorded analytics and
// in-memory settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/loading_overlay.h"
#include "engine/store/settings.h"
#include "engine/time/time.h"
#include "online/ads_manager.h"
#include "support/recording_analytics.h"
#include "support/scene_flow_fakes.h"

namespace ads_test {

// Seconds per frame. Each Deliver therefore also moves the clock on by 0.1 s, which the time
// checks allow for.
inline constexpr float kDt = 0.1f;

// Show only counts. The advert ends when the test calls one of the reports kept in ev.
class ManualAd final : public eng::FullScreenAd {
public:
    eng::FullScreenAdKind kind;
    eng::FullScreenAdEvents ev;
    int shows = 0;
    void Show() override { ++shows; }
};

class ManualNetwork final : public eng::AdNetwork {
public:
    std::function<void()> initialized;
    // Oldest first and never trimmed, so a test can still fire the reports of an advert that newer
    // ones have replaced.
    std::vector<std::shared_ptr<ManualAd>> loads;
    std::function<void()> bannerLoaded;
    int bannerLoads = 0, bannerShows = 0, bannerHides = 0;
    eng::BannerSize size{1080, 168};

    void Initialize(std::function<void()> done) override { initialized = std::move(done); }
    std::shared_ptr<eng::FullScreenAd> Load(eng::FullScreenAdKind kind, const std::string&,
                                            eng::FullScreenAdEvents events) override {
        auto ad = std::make_shared<ManualAd>();
        ad->kind = kind;
        ad->ev = std::move(events);
        loads.push_back(ad);
        return ad;
    }
    void LoadBanner(const std::string&, std::function<void()> onLoaded,
                    std::function<void(std::string)>) override {
        ++bannerLoads;
        // The failure callback is not kept: a banner load here either succeeds or stays pending.
        bannerLoaded = std::move(onLoaded);
    }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    eng::BannerSize bannerSize() const override { return size; }

    // The latest advert of a kind.
    std::shared_ptr<ManualAd> Latest(eng::FullScreenAdKind kind) const {
        // Goes from the back because the manager requests a new advert after a show, which leaves
        // several of one kind in the list. The result is null when that kind was never requested.
        for (auto it = loads.rbegin(); it != loads.rend(); ++it)
            if ((*it)->kind == kind) return *it;
        return nullptr;
    }
    int CountOf(eng::FullScreenAdKind kind) const {
        int n = 0;
        for (const auto& a : loads) n += a->kind == kind;
        return n;
    }
};

class ManualPlacements final : public eng::PlacementAdNetwork {
public:
    bool initialized = false;
    std::vector<std::string> ready;
    std::vector<std::string> shown;
    // Takes the placement's name, so a test can also report the end of a placement other than the
    // one on screen.
    std::function<void(std::string, eng::PlacementResult)> finish;

    void Initialize(const std::string&, bool,
                    std::function<void(std::string, eng::PlacementResult)> onFinish) override {
        finish = std::move(onFinish);
    }
    bool IsInitialized() const override { return initialized; }
    bool IsReady(std::string_view p) const override {
        for (const auto& r : ready)
            if (r == p) return true;
        return false;
    }
    void Show(std::string_view p) override { shown.emplace_back(p); }
};

using test_support::RecordingOverlay;

// What the callbacks of one request recorded, in order.
struct Outcomes {
    // The callbacks below capture this object, so it has to outlive the request they were given
    // to.
    std::vector<std::string> seen;
    std::function<void(bool)> Shown() {
        return [this](bool s) { seen.push_back(s ? "shown" : "not shown"); };
    }
    std::function<void()> Named(std::string name) {
        return [this, name] { seen.push_back(name); };
    }
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(nullptr);
        eng::SetLoadingOverlayProvider([this] { return &overlay; });
        first = std::make_shared<ManualNetwork>();
        second = std::make_shared<ManualPlacements>();
        eng::GameObject* go = eng::CreateObject("AdsManager");
        ads = go->AddComponent<AdsManager>();
        // The networks have to be set before the frame below, in which the manager starts and
        // initialises them.
        ads->firstNetwork = first;
        ads->secondNetwork = second;
        engine.Frame(kDt);  // Start: the networks are initialised
    }
    // The provider captures the fixture, so it is taken out before the fixture is destroyed.
    void TearDown() override { eng::SetLoadingOverlayProvider(nullptr); }

    // The first network reports its start-up; the controller requests its adverts.
    void InitFirst() {
        ASSERT_TRUE(first->initialized);
        first->initialized();
        engine.Frame(kDt);
    }
    // Delivers a report of an advert and lets the queue run it.
    void Deliver(const std::function<void()>& report) {
        // An empty report is skipped, but the frame still runs and time still passes.
        if (report) report();
        engine.Frame(kDt);
    }
    // Needs an earlier request for this kind, as Latest is dereferenced unchecked.
    void Loaded(eng::FullScreenAdKind kind) { Deliver(first->Latest(kind)->ev.onLoaded); }
    // The small margin absorbs the rounding of many added 0.1 s steps, which could otherwise cost
    // one frame too many.
    void RunTo(double seconds) {
        while (eng::Time::realtimeSinceStartup() < seconds - 1e-6) engine.Frame(kDt);
    }
    // Leaves out the design events, which are recorded in the same list.
    std::vector<eng::AnalyticsEvent> AdEvents() const {
        std::vector<eng::AnalyticsEvent> out;
        for (const auto& e : analytics.events())
            if (e.kind == eng::AnalyticsEvent::Kind::Ad) out.push_back(e);
        return out;
    }

    // Declared first, so it is built before the members below and destroyed after them.
    eng::Engine engine;
    test_support::RecordedAnalytics analytics;
    RecordingOverlay overlay;
    std::shared_ptr<ManualNetwork> first;
    std::shared_ptr<ManualPlacements> second;
    AdsManager* ads = nullptr;
};

inline eng::AnalyticsEvent Ad(const char* action, const char* type, const char* network,
                              const char* placement) {
    return eng::AdEvent(action, type, network, placement);
}

}  // namespace ads_test
