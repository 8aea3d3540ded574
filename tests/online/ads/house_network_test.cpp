// The house network under the advert control: reports from a worker (a job on its own thread,
// or inline) reach the game only when the main-thread queue runs, in order; each scripted ending gives its outcome;
// a close tap works only once the close button shows; a fill rate of 0 only logs and retries;
// an advert that never closes still lets the interstitial gate load its scene; the adverts take
// turns over what they feature, their words fitted to their boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <thread>

#include "core/play_counter.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/object/scene.h"
#include "engine/render/screen.h"
#include "frontend/alpha_loading.h"
#include "core/interstitial_gate.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/store/settings.h"
#include "engine/time/jobs.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "online/ads_manager.h"
#include "online/house_ad_network.h"
#include "support/job_frames.h"
#include "support/recording_analytics.h"

namespace {

using ::testing::ElementsAre;
using Settings = HouseAdSettings;
// Ten frames make a second, so the frame counts below read as times: 300 frames are 30 s.
constexpr float kDt = 0.1f;

// An engine with the advert control over a house network of these settings.
struct Rig {
    // The network is put in place before the first frame, since that frame already starts its
    // initialisation. The constants and settings are reset first because they are shared by the
    // whole process and may hold values from another test.
    explicit Rig(Settings s) {
        GameConstants::ResetToDefaults();
        eng::SetSettings(nullptr);
        eng::SetLoadingOverlayProvider([] { return AlphaLoading::Instance(); });
        eng::SetAdvertServiceProvider([] { return AdsManager::Get(); });
        network = std::make_shared<HouseAdNetwork>(s, std::vector<std::string>{"Week 1: First Light"});
        ads = eng::CreateObject("AdsManager")->AddComponent<AdsManager>();
        ads->firstNetwork = network;
        engine.Frame(kDt);
    }
    // The providers are global and look up objects that live in the engine, so they are cleared
    // here, before the members and the engine itself are destroyed.
    ~Rig() {
        eng::SetAdvertServiceProvider(nullptr);
        eng::SetLoadingOverlayProvider(nullptr);
    }
    // Past the start-up reports and the first 5 s of the run.
    void StartUp() { engine.RunFrames(102, kDt); }

    // Declared first and so destroyed last: the network and the analytics go before the engine
    // does.
    eng::Engine engine;
    test_support::RecordedAnalytics analytics;
    std::shared_ptr<HouseAdNetwork> network;
    // Not owned here: the component belongs to the object created in the engine and is valid only
    // while that lives.
    AdsManager* ads = nullptr;
};

// A report passes through two stages: the worker hands it to the queue, which reportsDelivered
// counts, and a frame runs it, which the control's state shows. Each step checks that the first
// has happened while the second has not, then runs one frame and checks again. Both job modes must
// behave alike, so an inline job may not call the game directly either.
TEST(HouseNetwork, WorkerReportsRunOnlyWhenTheQueueDrainsOnTheMainThreadInOrder) {
    for (const eng::JobMode mode : {eng::JobMode::Threads, eng::JobMode::Inline}) {
        SCOPED_TRACE(mode == eng::JobMode::Inline ? "inline" : "threads");
        // Declared before the rig, so that inline jobs stay in force until the rig is gone; in the
        // threaded round it stays empty.
        std::optional<test_support::InlineJobs> inlineJobs;
        if (mode == eng::JobMode::Inline) inlineJobs.emplace();
        Rig rig({.latencySeconds = 0.005f, .thread = Settings::Thread::Worker,
                 .ending = Settings::Ending::Watched});
        auto& engine = rig.engine;
        auto* ads = rig.ads;
        // Every report made so far has been handed over (a job that hands them over has ended).
        auto AwaitReports = [&](int n) {
            // Waiting for the jobs to end settles the count. Without it the threaded round would
            // compare a number that a worker may still be raising.
            eng::JoinJobs();
            ASSERT_EQ(rig.network->reportsDelivered(), n);
        };
        AwaitReports(1);  // initialised, on the worker
        EXPECT_FALSE(ads->firstNetworkInitialized());
        engine.Frame(kDt);
        EXPECT_TRUE(ads->firstNetworkInitialized());
        // The frame that ran the initialised report also asked for the loads, so four more reports
        // are handed over by now.
        AwaitReports(1 + 4);  // three adverts and the banner loaded
        EXPECT_FALSE(ads->isInterstitialReady());
        engine.Frame(kDt);
        ASSERT_TRUE(ads->isInterstitialReady());
        ASSERT_TRUE(ads->IsRewardedInterstitialAdReady());

        const std::thread::id main = std::this_thread::get_id();
        std::vector<std::string> seen;
        bool onMain = true;
        auto note = [&](const char* what) {
            return [&, what] {
                seen.push_back(what);
                // Once a call has come from another thread this stays false, so a later call on
                // the main thread cannot hide it.
                onMain = onMain && std::this_thread::get_id() == main;
            };
        };
        // This test skips StartUp and is only a few tenths of a second into the run, so the last
        // reward is moved well back to keep it from counting as recent.
        ads->lastRewardTime = -100;
        ads->ShowRewardedInterstitialAd(note("success"), note("fail"), note("skip"));
        ASSERT_NE(HouseAdNetwork::ShownPanel(), nullptr);
        AwaitReports(5 + 2);  // presented; then paid, earned and closed together
        EXPECT_TRUE(seen.empty());
        engine.Frame(kDt);
        // Earned before closed: the reward, not a skip.
        EXPECT_THAT(seen, ElementsAre("success"));
        EXPECT_TRUE(onMain);
        engine.Frame(kDt);
        EXPECT_EQ(HouseAdNetwork::ShownPanel(), nullptr);
        EXPECT_FALSE(ads->showingFullScreen());
    }
}

// Each ending must give exactly one outcome: ElementsAre with a single entry also fails if a
// second callback follows. Being paid for an advert is not the same as the player earning the
// reward, so the rewarded interstitial that is closed early gives "skip".
TEST(HouseNetwork, ScriptedEndingsGiveTheirOutcomes) {
    struct Case {
        const char* what;
        Settings::Ending ending;
        bool rewardedInterstitial;
        const char* seen;
    } cases[] = {
        {"watched rewarded", Settings::Ending::Watched, false, "success"},
        {"rewarded closed early", Settings::Ending::ClosedEarly, false, "skip"},
        {"rewarded fails to present", Settings::Ending::FailToPresent, false, "fail"},
        {"rewarded interstitial paid, closed early", Settings::Ending::ClosedEarly, true, "skip"},
        {"rewarded interstitial watched", Settings::Ending::Watched, true, "success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig({.latencySeconds = 0, .thread = Settings::Thread::Main, .ending = c.ending});
        auto* ads = rig.ads;
        rig.StartUp();
        std::vector<std::string> seen;
        auto note = [&](const char* what) { return [&seen, what] { seen.push_back(what); }; };
        if (c.rewardedInterstitial)
            ads->ShowRewardedInterstitialAd(note("success"), note("fail"), note("skip"));
        else
            ads->ShowRewardedAd(note("success"), note("fail"), note("skip"), true);
        // With no latency, 0.3 s is enough for the scripted ending to reach the callbacks and for
        // the panel to go.
        rig.engine.RunFrames(3, kDt);
        EXPECT_THAT(seen, ElementsAre(c.seen));
        EXPECT_FALSE(ads->showingFullScreen());
        EXPECT_FALSE(ads->FullScreenAdOnScreen());
        EXPECT_EQ(HouseAdNetwork::ShownPanel(), nullptr);
    }
}

// The button shows after 3 s and the reward is earned at 5 s, so the three times fall on either
// side of both: at 1.0 s nothing happens, at 3.5 s the advert closes with "skip", and at 5.5 s it
// closes with "success". Escape must keep to the same times as a click.
TEST(HouseNetwork, ThePlayerClosesOnlyOnceTheButtonShowsAndEarnsOnlyAtTheEnd) {
    struct Case {
        float tapAt;  // seconds after the advert shows
        bool escape;  // else a click on the close button
        // Empty when the advert has to ignore the input and stay up.
        const char* seen;
    } cases[] = {{1.0f, false, ""},     {3.5f, false, "skip"}, {5.5f, false, "success"},
                 {1.0f, true, ""},      {3.5f, true, "skip"},  {5.5f, true, "success"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tapAt << (c.escape ? " Escape" : " click"));
        Rig rig({.latencySeconds = 0, .thread = Settings::Thread::Main,
                 .ending = Settings::Ending::Player, .closeButtonAfter = 3.0f,
                 .rewardedLength = 5.0f});
        auto* ads = rig.ads;
        rig.StartUp();
        auto& input = eng::ScriptedInput::Install();
        eng::Input::SetMouseAsTouch(true);  // as on the desktop
        std::vector<std::string> seen;
        auto note = [&](const char* what) { return [&seen, what] { seen.push_back(what); }; };
        ads->ShowRewardedAd(note("success"), note("fail"), note("skip"), true);
        ASSERT_NE(HouseAdNetwork::ShownPanel(), nullptr);
        const eng::Vec2 close{eng::Screen::width() * 0.9f, eng::Screen::height() * 0.95f};
        // The script runs on absolute times, so each tap is placed from the moment the advert
        // shows, after the 10 s of StartUp.
        const double shownAt = eng::Time::unscaledTime();
        if (c.escape)
            input.AtTime(shownAt + c.tapAt).KeyDown(eng::Key::Escape).AtTime(shownAt + c.tapAt + kDt).KeyUp(eng::Key::Escape);
        else
            input.AtTime(shownAt + c.tapAt).MouseDown(close).AtTime(shownAt + c.tapAt + kDt).MouseUp(close);
        // Runs to about a second after the tap. For the tap at 1.0 s that is 2 s, still before the
        // button shows, so the panel must be there; the tap at 5.5 s gets 65 frames.
        rig.engine.RunFrames(static_cast<int>((c.tapAt + 1) / kDt), kDt);
        if (*c.seen) {
            EXPECT_THAT(seen, ElementsAre(c.seen));
            EXPECT_EQ(HouseAdNetwork::ShownPanel(), nullptr);
        } else {
            EXPECT_TRUE(seen.empty());
            EXPECT_NE(HouseAdNetwork::ShownPanel(), nullptr);
        }
        EXPECT_EQ(ads->FullScreenAdOnScreen(), !*c.seen) << "on screen until it closes";
    }
}

// With nothing to fill a request, the only sign of a retry is that the count of reports goes on
// rising over the next 30 s. A show must then answer "not shown" at once and never call the closed
// callback, because nothing was opened.
TEST(HouseNetwork, NoFillOnlyLogsAndKeepsTrying) {
    Rig rig({.fillRate = 0.0f, .latencySeconds = 0, .thread = Settings::Thread::Main});
    auto& engine = rig.engine;
    auto* ads = rig.ads;
    auto& network = rig.network;
    rig.StartUp();
    const int early = network->reportsDelivered();
    for (int i = 0; i < 300; ++i) engine.Frame(kDt);
    EXPECT_GT(network->reportsDelivered(), early);
    EXPECT_FALSE(ads->isInterstitialReady());
    std::vector<std::string> seen;
    ads->ShowAdsAndLoading(true, [&](bool s) { seen.push_back(s ? "shown" : "not shown"); },
                           [&] { seen.push_back("closed"); });
    engine.Frame(kDt);
    EXPECT_THAT(seen, ElementsAre("not shown"));
}

TEST(HouseNetwork, TheBannerShowsAtItsShapeUnlessThereIsNoRoomForIt) {
    for (const bool room : {true, false}) {
        Rig rig({.latencySeconds = 0, .thread = Settings::Thread::Main, .banner = room});
        rig.StartUp();
        EXPECT_TRUE(rig.ads->isShowBanner);
        // The share of the width that the banner takes in height: 50 / 320 is about 0.156. Without
        // room it is 0, although the control still counts the banner as shown.
        EXPECT_NEAR(BannerArea::heightDevideWidth, room ? 50.0f / 320.0f : 0.0f, 0.005f);
        rig.ads->HideBannerView();
        EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.0f);
    }
}

// Has no behaviour of its own; it is there for the gate's routine to run on.
class Owner final : public eng::Component {};

// The advert stays up for good, so only the gate's own time limit can bring the scene. The checks
// put that limit between 29 s, when nothing has loaded, and 30.2 s, when the scene has loaded
// exactly once.
TEST(HouseNetwork, AGateWhoseAdvertNeverClosesLoadsItsSceneAfterTheLimit) {
    Rig rig({.latencySeconds = 0, .thread = Settings::Thread::Main,
             .ending = Settings::Ending::Never});
    auto& engine = rig.engine;
    auto* ads = rig.ads;
    int loads = 0;
    // Counts how often the scene is built, so that a second load would show up as well as a
    // missing one.
    eng::SceneManager::RegisterScene("Target", [&](eng::Scene&) { ++loads; });
    rig.StartUp();
    ASSERT_TRUE(ads->isInterstitialReady());
    PlayCounter::SetPlayGameCount(5);
    for (int i = 0; i < 600; ++i) engine.Frame(kDt);  // past the menu interval
    auto* owner = eng::CreateObject("Screen")->AddComponent<Owner>();
    owner->StartRoutine(InterstitialGate::Pass(
        owner->Self(), [] { eng::SceneManager::LoadScene("Target"); }));
    // No frame has run since the routine started: the gate has to show the advert within its first
    // step.
    ASSERT_TRUE(ads->showingFullScreen());
    ASSERT_NE(HouseAdNetwork::ShownPanel(), nullptr);
    for (int i = 0; i < 290; ++i) engine.Frame(kDt);
    EXPECT_EQ(loads, 0);
    for (int i = 0; i < 12; ++i) engine.Frame(kDt);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Target");
}

// Drives the network directly, without the control, since only the panels matter here. The second
// feature is made long on purpose, so that a title or a list that is not fitted would run past its
// box.
TEST(HouseNetwork, AdvertsTakeTurnsAndTheirWordsFitTheirBoxes) {
    GameConstants::ResetToDefaults();
    eng::SetSettings(nullptr);
    eng::Engine engine;
    const std::vector<std::string> features = {
        "Week 1: First Light, Paper Rockets, City of Echoes",
        "Week 22: Neon Alley, Static Heart, Midnight Arcade, Neon Alley Again, Static Heart Again",
        "Your own music: any song file of yours becomes a song to play"};
    HouseAdNetwork network({.latencySeconds = 0, .thread = Settings::Thread::Main}, features);
    std::set<std::string> titles;
    // One advert for each feature: all three titles can be collected only if every load moves on
    // to the next one.
    for (size_t i = 0; i < features.size(); ++i) {
        auto ad = network.Load(eng::FullScreenAdKind::RewardedInterstitial, "", {});
        ad->Show();
        engine.Frame(kDt);
        eng::GameObject* panel = HouseAdNetwork::ShownPanel();
        ASSERT_TRUE(panel);
        int texts = 0;
        for (eng::Text* t : panel->GetComponentsInChildren<eng::Text>(true)) {
            if (t->text.empty()) continue;
            ++texts;
            // A label fills its element, laid out on a 540 units wide panel.
            const auto* box = t->gameObject().parent()->GetComponent<eng::RectTransform>();
            ASSERT_TRUE(box);
            // The anchors give a share of the parent's width and sizeDelta adds to it: anchors at
            // 0.1 and 0.9 with a sizeDelta of -20 make 0.8 * 540 - 20 = 412 units.
            const float width = (box->anchorMax.x - box->anchorMin.x) * 540.0f + box->sizeDelta.x;
            EXPECT_LE(eng::MeasureText(*t).x, width) << t->text;
            // The title is the part of a feature before its colon, so "Week 22: Neon Alley, ..."
            // is collected as "Week 22".
            if (t->gameObject().parent()->name() == "Feature") titles.insert(t->text);
        }
        // Keeps the width check from passing merely because the panel held no text.
        EXPECT_GE(texts, 4);
    }
    EXPECT_EQ(titles, (std::set<std::string>{"Week 1", "Week 22", "Your own music"}))
        << "each advert features the next week, or playing one's own music";
}

}  // namespace
