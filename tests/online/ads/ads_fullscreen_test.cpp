// Every full-screen path of the advert control with its callbacks, overlay, banner and ad
// events; stale and repeated reports; a load failure retried with growing waits; `ins`.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/base/log.h"
#include "online/banner_area.h"

namespace {

using namespace ads_test;
using Kind = eng::FullScreenAdKind;
using ::testing::ElementsAre;

// Starts each test with the first network up, its adverts requested but not yet loaded, and no
// interval holding a request back.
class AdsPathTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        InitFirst();
        RunTo(100);  // past every interval
        // The tests compare whole lists, so anything recorded during start-up is dropped here.
        overlay.calls.clear();
        analytics.Clear();
    }
};

TEST_F(AdsPathTest, MenuInterstitialShowsCoversTheScreenAndClosesOnce) {
    // With the banner loaded first, the show below has a banner to hide and the close has one to
    // bring back.
    Deliver(first->bannerLoaded);
    Loaded(Kind::Interstitial);
    // Taken before the show, because the show requests a replacement and Latest would then return
    // that one.
    auto ad = first->Latest(Kind::Interstitial);
    const int hidesBefore = first->bannerHides;
    Outcomes o;
    ads->ShowAdsAndLoading(false, o.Shown(), o.Named("closed"));
    EXPECT_EQ(ad->shows, 1);
    // "shown" arrives inside the call, with no frame run. "closed" waits for the advert's own
    // report.
    EXPECT_THAT(o.seen, ElementsAre("shown"));
    EXPECT_THAT(overlay.calls, ElementsAre("start"));
    EXPECT_FALSE(ads->isShowBanner);
    EXPECT_GT(first->bannerHides, hidesBefore);
    // A fresh interstitial is already loading.
    EXPECT_NE(first->Latest(Kind::Interstitial), ad);
    EXPECT_EQ(analytics.events(),
              (std::vector<eng::AnalyticsEvent>{
                  Ad("show", "interstitial", "house", "house-interstitial"),
                  eng::DesignEvent("Ads:ShowAds:NotMain", 1.0f)}));

    Deliver(ad->ev.onClosed);
    Deliver(ad->ev.onClosed);  // a repeated report changes nothing
    EXPECT_THAT(o.seen, ElementsAre("shown", "closed"));
    EXPECT_THAT(overlay.calls, ElementsAre("start", "end"));
    EXPECT_TRUE(ads->isShowBanner);
    // The first Deliver handled the close and the second added one more frame, so the close lies
    // one step of 0.1 s back. It also shows that the repeated report did not move the time.
    EXPECT_NEAR(ads->lastAdTime, eng::Time::realtimeSinceStartup() - kDt, 1e-3);
    // The close restarts both clocks, although the request was made with false.
    EXPECT_DOUBLE_EQ(ads->lastMainAdTime, ads->lastAdTime);
}

TEST_F(AdsPathTest, NothingReadyReportsNotShownEndsTheOverlayAndRestartsIntervals) {
    Outcomes o;
    ads->ShowAdsAndLoading(true, o.Shown(), o.Named("closed"));
    // Extra frames give a late "closed" the chance to turn up; none may follow "not shown".
    engine.RunFrames(3, kDt);
    EXPECT_THAT(o.seen, ElementsAre("not shown"));
    // The overlay is ended without having been started here, so a caller that had already raised
    // it is not left covered.
    EXPECT_THAT(overlay.calls, ElementsAre("end"));
    EXPECT_EQ(AdEvents(), (std::vector<eng::AnalyticsEvent>{
                              Ad("failed_show", "interstitial", "house", "house-interstitial")}));
    // Nothing was on screen, yet the wait starts over for both kinds of request, which SetUp had
    // put past their intervals.
    EXPECT_FALSE(ads->CanShowFullScreenAd(true));
    EXPECT_FALSE(ads->CanShowFullScreenAd(false));
}

TEST_F(AdsPathTest, RefusedByTheGateTouchesNothing) {
    Loaded(Kind::Interstitial);
    // Makes it look as if an advert has just closed. One is loaded, so only the interval can
    // refuse the request.
    ads->lastAdTime = eng::Time::realtimeSinceStartup();
    const int hides = first->bannerHides;
    Outcomes o;
    ads->ShowAdsAndLoading(false, o.Shown(), o.Named("closed"));
    EXPECT_THAT(o.seen, ElementsAre("not shown"));
    // Unlike a request that finds nothing ready, a refused one does not even end the overlay or
    // record a failed show.
    EXPECT_TRUE(overlay.calls.empty());
    EXPECT_EQ(first->bannerHides, hides);
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_EQ(first->Latest(Kind::Interstitial)->shows, 0);
}

TEST_F(AdsPathTest, RequestsWhileOneShowsAreRefusedAndTheShownOneStillCloses) {
    Loaded(Kind::Interstitial);
    auto ad = first->Latest(Kind::Interstitial);
    Outcomes a, b, c;
    ads->ShowAdsAndLoading(true, a.Shown(), a.Named("closed"));
    // A further interstitial and a rewarded advert are made ready, so the refusals below can come
    // only from the advert already on screen.
    Loaded(Kind::Interstitial);
    Loaded(Kind::Rewarded);
    ads->ShowAdsAndLoading(true, b.Shown(), b.Named("closed"));
    ads->ShowRewardedAd(c.Named("success"), c.Named("fail"), c.Named("skip"), false);
    EXPECT_THAT(b.seen, ElementsAre("not shown"));
    EXPECT_THAT(c.seen, ElementsAre("fail"));
    EXPECT_EQ(first->Latest(Kind::Rewarded)->shows, 0);
    Deliver(ad->ev.onClosed);
    EXPECT_THAT(a.seen, ElementsAre("shown", "closed"));
    // The close goes to the request that showed the advert; the refused one keeps its single
    // answer.
    EXPECT_THAT(b.seen, ElementsAre("not shown"));
}

TEST_F(AdsPathTest, RewardedOutcomesByWhatTheAdvertReports) {
    // Each row is one way for a rewarded advert to end. Only the watched one records a show event;
    // closing early or failing to present records none.
    struct Case {
        const char* what;
        bool earned;
        bool failToPresent;
        std::vector<std::string> seen;
        std::vector<eng::AnalyticsEvent> adEvents;
    } cases[] = {
        {"watched", true, false, {"success"},
         {Ad("show", "rewarded_video", "house", "house-rewarded")}},
        {"closed early", false, false, {"skip"}, {}},
        {"failed to present", false, true, {"fail"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reports the advert requested at start-up or, in later rounds, the one that the previous
        // show requested.
        Loaded(Kind::Rewarded);
        auto ad = first->Latest(Kind::Rewarded);
        overlay.calls.clear();
        analytics.Clear();
        Outcomes o;
        ads->ShowRewardedAd(o.Named("success"), o.Named("fail"), o.Named("skip"), true);
        EXPECT_EQ(ad->shows, 1);
        EXPECT_THAT(overlay.calls, ElementsAre("start"));
        EXPECT_FALSE(ads->isShowBanner);
        if (c.failToPresent) {
            Deliver([&] { ad->ev.onFailedToPresent("broken"); });
        } else {
            if (c.earned) Deliver(ad->ev.onEarnedReward);
            EXPECT_TRUE(o.seen.empty());  // the reward comes with the close
            Deliver(ad->ev.onClosed);
        }
        // After a failure to present this is the first close to arrive, and it must not add a skip
        // to the fail.
        Deliver(ad->ev.onClosed);  // stale: nothing more
        EXPECT_EQ(o.seen, c.seen);
        EXPECT_EQ(AdEvents(), c.adEvents);
        EXPECT_TRUE(ads->isShowBanner);
        EXPECT_EQ(overlay.calls.back(), "end");
        EXPECT_NE(first->Latest(Kind::Rewarded), ad);  // the next one is loading
        if (c.earned) {
            // At most two frames, 0.2 s, have passed since the reward was earned, well within the
            // margin.
            EXPECT_NEAR(ads->lastRewardTime, eng::Time::realtimeSinceStartup(), 0.5);
        }
    }
}

TEST_F(AdsPathTest, RewardedFallsBackToAnInterstitialWhoseCloseIsTheReward) {
    // The rewarded advert has not reported as loaded, so the interstitial is the only one the
    // request can use.
    Loaded(Kind::Interstitial);
    auto ad = first->Latest(Kind::Interstitial);
    Outcomes o;
    ads->ShowRewardedAd(o.Named("success"), o.Named("fail"), o.Named("skip"), false);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(AdEvents(), (std::vector<eng::AnalyticsEvent>{
                              Ad("show", "interstitial", "house", "house-interstitial")}));
    Deliver(ad->ev.onClosed);
    EXPECT_THAT(o.seen, ElementsAre("success"));
    EXPECT_EQ(AdEvents().size(), 1u);  // no rewarded show event
    // Within 5 s of the reward no interstitial passes.
    EXPECT_FALSE(ads->CanShowFullScreenAd(true));
}

TEST_F(AdsPathTest, RewardedWithNothingReadyFailsAtOnceAndRequestsAgain) {
    const int loadsBefore = first->CountOf(Kind::Rewarded);
    Outcomes o;
    ads->ShowRewardedAd(o.Named("success"), o.Named("fail"), o.Named("skip"), false);
    EXPECT_THAT(o.seen, ElementsAre("fail"));
    EXPECT_TRUE(ads->isShowBanner);
    // The rewarded advert requested at start-up is still pending and does not count as ready, so
    // the failed request adds another load.
    EXPECT_EQ(first->CountOf(Kind::Rewarded), loadsBefore + 1);
    EXPECT_EQ(AdEvents(), (std::vector<eng::AnalyticsEvent>{
                              Ad("failed_show", "rewarded_video", "house", "house-rewarded")}));
}

TEST_F(AdsPathTest, SecondNetworkRewardedPlacementResults) {
    struct Case {
        eng::PlacementResult result;
        const char* seen;
        size_t adEvents;
    } cases[] = {{eng::PlacementResult::Finished, "success", 1},
                 {eng::PlacementResult::Skipped, "skip", 0},
                 {eng::PlacementResult::Failed, "fail", 0}};
    // The first network has no rewarded advert loaded, which leaves the request to this placement.
    second->initialized = true;
    second->ready = {"rewardedVideo"};
    for (const Case& c : cases) {
        analytics.Clear();
        Outcomes o;
        // The rounds follow one another within a few frames, even after a success, so a rewarded
        // request does not wait for the interval that holds interstitials back.
        ads->ShowRewardedAd(o.Named("success"), o.Named("fail"), o.Named("skip"), false);
        ASSERT_EQ(second->shown.back(), "rewardedVideo");
        // A finish is matched by placement name. Without that, the end of another placement would
        // pay out this reward.
        Deliver([&] { second->finish("video", eng::PlacementResult::Finished); });  // not this one
        EXPECT_TRUE(o.seen.empty());
        Deliver([&] { second->finish("rewardedVideo", c.result); });
        EXPECT_THAT(o.seen, ElementsAre(c.seen));
        EXPECT_EQ(AdEvents().size(), c.adEvents);
    }
}

// The outcome hangs on the earned report alone: being paid for the advert without it still ends in
// a skip.
TEST_F(AdsPathTest, RewardedInterstitialEarnedPaidOrMissing) {
    struct Case {
        const char* what;
        bool earned, paid;
        const char* seen;
    } cases[] = {
        {"earned", true, false, "success"},
        {"paid without the reward", false, true, "skip"},
        {"dismissed", false, false, "skip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded(Kind::RewardedInterstitial);
        ASSERT_TRUE(ads->IsRewardedInterstitialAdReady());
        auto ad = first->Latest(Kind::RewardedInterstitial);
        analytics.Clear();
        Outcomes o;
        ads->ShowRewardedInterstitialAd(o.Named("success"), o.Named("fail"), o.Named("skip"));
        EXPECT_EQ(ad->shows, 1);
        // Showing uses the advert up at once, before it reports anything. Its replacement counts
        // only when it has loaded.
        EXPECT_FALSE(ads->IsRewardedInterstitialAdReady());
        Deliver(ad->ev.onPresented);
        if (c.paid) Deliver(ad->ev.onPaid);
        if (c.earned) Deliver(ad->ev.onEarnedReward);
        Deliver(ad->ev.onClosed);
        EXPECT_THAT(o.seen, ElementsAre(c.seen));
        // Even an earned one records no ad event, unlike the rewarded video above.
        EXPECT_TRUE(AdEvents().empty());
        EXPECT_NE(first->Latest(Kind::RewardedInterstitial), ad);
    }
    // None loaded now: fail at once, a new one requested, a failed-show event.
    Outcomes o;
    // The last round's replacement has been requested but not loaded, so this request finds
    // nothing ready.
    const int loads = first->CountOf(Kind::RewardedInterstitial);
    ads->ShowRewardedInterstitialAd(o.Named("success"), o.Named("fail"), o.Named("skip"));
    EXPECT_THAT(o.seen, ElementsAre("fail"));
    EXPECT_EQ(first->CountOf(Kind::RewardedInterstitial), loads + 1);
    // The failure is recorded under the rewarded video type; the placement name is what tells the
    // two apart.
    EXPECT_EQ(AdEvents(), (std::vector<eng::AnalyticsEvent>{Ad(
                              "failed_show", "rewarded_video", "house",
                              "house-rewarded-interstitial")}));
}

TEST_F(AdsPathTest, ReportsOfAnOldAdvertDoNotReachTheNewSession) {
    Loaded(Kind::Interstitial);
    auto old = first->Latest(Kind::Interstitial);
    Outcomes a;
    ads->ShowAdsAndLoading(true, a.Shown(), a.Named("closed a"));
    // Ends the first session, so each later report from this advert is stale.
    Deliver(old->ev.onClosed);
    Loaded(Kind::Interstitial);
    auto next = first->Latest(Kind::Interstitial);
    // The first close started the interval again. These 6 s let it run out, so that the second
    // request is not refused.
    RunTo(eng::Time::realtimeSinceStartup() + 6);
    Outcomes b;
    ads->ShowAdsAndLoading(true, b.Shown(), b.Named("closed b"));
    ASSERT_EQ(next->shows, 1);
    // Both a close and a load failure of the old advert arrive while the new one is showing;
    // either would end the wrong session if reports were not tied to their advert.
    Deliver(old->ev.onClosed);
    Deliver([&] { old->ev.onFailedToLoad("late"); });
    EXPECT_THAT(b.seen, ElementsAre("shown"));
    EXPECT_TRUE(ads->showingFullScreen());
    Deliver(next->ev.onClosed);
    EXPECT_THAT(b.seen, ElementsAre("shown", "closed b"));
    EXPECT_THAT(a.seen, ElementsAre("shown", "closed a"));
}

TEST_F(AdsPathTest, FailedLoadsOnlyLogAndAreRetriedWithGrowingWaits) {
    eng::LogCapture log;
    Outcomes o;
    Loaded(Kind::Rewarded);
    // Keeps a rewarded advert on screen while interstitial loads fail, to show that a load failure
    // does not settle the request being shown.
    ads->ShowRewardedAd(o.Named("success"), o.Named("fail"), o.Named("skip"), false);
    auto shown = first->Latest(Kind::Rewarded);
    const int before = first->CountOf(Kind::Interstitial);
    std::vector<double> requestTimes;
    for (int i = 0; i < 3; ++i) {
        Deliver([&] { first->Latest(Kind::Interstitial)->ev.onFailedToLoad("no fill"); });
        // Read after the frame that handled the failure, so the wait is measured from there.
        const double failedAt = eng::Time::realtimeSinceStartup();
        const int count = first->CountOf(Kind::Interstitial);
        ASSERT_TRUE(engine.RunUntil([&] { return first->CountOf(Kind::Interstitial) > count; }, kDt, 1000));
        requestTimes.push_back(eng::Time::realtimeSinceStartup() - failedAt);
    }
    EXPECT_EQ(first->CountOf(Kind::Interstitial), before + 3);
    // The waits double with each failure in a row, 2, 4 and 8 s. A retry can happen only on a
    // frame, so the tolerance allows for one 0.1 s step.
    EXPECT_NEAR(requestTimes[0], 2.0, 0.15);
    EXPECT_NEAR(requestTimes[1], 4.0, 0.15);
    EXPECT_NEAR(requestTimes[2], 8.0, 0.15);
    // The rewarded advert on screen got no outcome from any of it.
    EXPECT_TRUE(o.seen.empty());
    EXPECT_TRUE(log.Contains("no fill"));
    Deliver(shown->ev.onClosed);
    // The close comes with no reward earned, and it is the first outcome the request gets.
    EXPECT_THAT(o.seen, ElementsAre("skip"));
}

TEST_F(AdsPathTest, BannerWantedStateAndRatio) {
    // Start-up asked for the banner; it has not loaded yet.
    EXPECT_EQ(first->bannerLoads, 1);
    // Hidden while still loading: the load that completes next must not put the banner on screen.
    ads->HideBannerView();
    Deliver(first->bannerLoaded);
    EXPECT_EQ(first->bannerShows, 0);
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.0f);
    ads->ShowBannerView();
    // The banner is already loaded, so it shows inside the call, with no frame or new request
    // needed.
    EXPECT_EQ(first->bannerShows, 1);
    // The ratio is the banner's height over its width, 168 by 1080 in the fake network, and goes
    // back to 0 when the banner is hidden.
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 168.0f / 1080.0f);
    ads->HideBannerView();
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.0f);
    EXPECT_EQ(first->bannerLoads, 1);
}

// Uses the plain fixture because the other one has already reported the network's start-up. That
// later report must not load a second banner.
TEST_F(AdsTest, BannerWantedBeforeStartUpIsCreatedAtOnce) {
    ads->ShowBannerView();
    EXPECT_EQ(first->bannerLoads, 1);
    InitFirst();
    EXPECT_EQ(first->bannerLoads, 1);
}

TEST(BannerAreaLayout, AreaGrowsToTheBannerAndListedElementsRise) {
    eng::Engine engine;
    eng::GameObject* root = eng::CreateObject("Canvas");
    eng::GameObject* areaObj = eng::CreateObject("Area", root);
    auto* areaRect = areaObj->AddComponent<eng::RectTransform>();
    // Anchored to the bottom edge of the canvas and raised by 10, which the height worked out
    // below has to take off.
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 0};
    areaRect->pivot = {0.5f, 0};
    areaRect->anchoredPosition = {0, 10, 0};
    auto* area = areaObj->AddComponent<BannerArea>();
    eng::GameObject* listed = eng::CreateObject("List", root);
    auto* listRect = listed->AddComponent<eng::RectTransform>();
    listRect->anchorMin = {0, 0};
    listRect->anchorMax = {1, 1};
    listRect->sizeDelta = {0, 0};
    area->listReposition.push_back(listRect->Self<eng::RectTransform>());

    // The ratio times the width of 1080 gives a banner 168 high. The area starts 10 up, so it
    // needs only 158 to reach the banner's top.
    area->Apply(168.0f / 1080.0f, 1080);
    EXPECT_FLOAT_EQ(areaRect->sizeDelta.y, 158.0f);
    // The position less the share of the height below the pivot gives the bottom edge, measured
    // from its anchor. It rises by 168, while the top edge, checked next, stays at 0.
    EXPECT_NEAR(listRect->anchoredPosition.y - listRect->sizeDelta.y * listRect->pivot.y, 168.0f, 1e-3f);
    EXPECT_NEAR(listRect->anchoredPosition.y + listRect->sizeDelta.y * (1 - listRect->pivot.y), 0.0f, 1e-3f);
    area->Apply(0, 1080);
    // Without a banner the same sum gives 0 - 10. The height is not held at zero, and the list
    // returns to its full size.
    EXPECT_FLOAT_EQ(areaRect->sizeDelta.y, -10.0f);
    EXPECT_NEAR(listRect->sizeDelta.y, 0.0f, 1e-3f);
    EXPECT_EQ(BannerArea::ins.Get(), area);
}

TEST(BannerAreaLayout, AnAreaIsMovedOverItsSiblingsWhenFirstSwitchedOn) {
    eng::Engine engine;
    eng::GameObject* root = eng::CreateObject("Canvas");
    eng::GameObject* areaObj = eng::CreateObject("Area", root);
    eng::GameObject* after = eng::CreateObject("Panel", root);
    // Switched off before the component is added, so that the first switching on happens where the
    // test wants it.
    areaObj->SetActive(false);
    areaObj->AddComponent<BannerArea>();
    EXPECT_EQ(root->children().back(), after) << "not before it is switched on";
    areaObj->SetActive(true);
    EXPECT_EQ(root->children().back(), areaObj);
    // Takes the last place among the siblings, so a second move of the area would be noticed.
    eng::CreateObject("Later", root);
    areaObj->SetActive(false);
    areaObj->SetActive(true);
    EXPECT_NE(root->children().back(), areaObj) << "only the first time";
}

TEST(AdsInstance, AlwaysPresentAndTheFirstPlacedOneStays) {
    eng::Engine engine;
    AdsManager* made = AdsManager::Get();
    ASSERT_NE(made, nullptr);
    engine.Frame(0.1f);
    Outcomes o;
    // The test gives this manager no network of its own, and both requests still answer straight
    // away, so a caller is not left waiting.
    made->ShowAdsAndLoading(true, o.Shown(), o.Named("closed"));
    made->ShowRewardedAd(o.Named("success"), o.Named("fail"), o.Named("skip"), false);
    EXPECT_THAT(o.seen, ElementsAre("not shown", "fail"));

    eng::GameObject* copy = eng::CreateObject("AdsManager");
    copy->AddComponent<AdsManager>();
    // The second manager's object is marked destroyed as soon as the component is added, with no
    // frame run, and Get still returns the first.
    EXPECT_TRUE(copy->destroyed());
    EXPECT_EQ(AdsManager::Get(), made);
}

}  // namespace
