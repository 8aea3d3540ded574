// The interstitial gate (intervals, the quiet time after a reward, the song-count threshold)
// and the order in which the two networks are tried.
#include <gtest/gtest.h>

#include "core/play_counter.h"
#include "ads_fixture.h"

namespace {

using namespace ads_test;
using Kind = eng::FullScreenAdKind;

// Each row puts the run at a time, writes the last advert and reward times straight into the
// control, and asks only the gate, so no advert has to load or show. The rows come in pairs on
// either side of a limit: a main advert is refused at 4.9 s and allowed at 5.0 s, a menu one is
// refused at 59.9 s and allowed at 60.0 s.
TEST_F(AdsTest, GateFollowsIntervalsRewardQuietAndSongCount) {
    struct Case {
        const char* what;
        bool isMain;
        double now;
        double sinceMain, sinceAny, sinceReward;  // seconds before now; < 0 keeps the initial
        int songs, threshold;
        bool allowed;
    } cases[] = {
        {"main in the first 5 s", true, 4.9, -1, -1, -1, 0, 0, false},
        {"main at 5 s", true, 5.0, -1, -1, -1, 0, 0, true},
        {"menu before 60 s", false, 59.9, -1, -1, -1, 0, 0, false},
        {"menu at 60 s", false, 60.0, -1, -1, -1, 0, 0, true},
        {"main 4 s after a close", true, 100, 4, 4, -1, 0, 0, false},
        {"main 5 s after a close", true, 100, 5, 5, -1, 0, 0, true},
        {"menu 59 s after a close", false, 100, 59, 59, -1, 0, 0, false},
        {"main within 5 s of a reward", true, 100, -1, -1, 4.9, 0, 0, false},
        {"menu within 5 s of a reward", false, 200, -1, -1, 4.9, 0, 0, false},
        {"threshold 3, two songs", true, 100, -1, -1, -1, 2, 3, false},
        {"threshold 3, third song", true, 100, -1, -1, -1, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunTo(c.now);
        // The gaps are counted from the clock as it reads after RunTo, not from the row's own
        // time: a row at 200 is followed by one at 100, so the two need not agree.
        const double now = eng::Time::realtimeSinceStartup();
        // The start values differ: a main advert counts as long past, while the other two times
        // start at 0, the beginning of the run. That is why a main advert at 4.9 s is still
        // refused although none has been shown.
        ads->lastMainAdTime = c.sinceMain < 0 ? -1000000.0 : now - c.sinceMain;
        ads->lastAdTime = c.sinceAny < 0 ? 0.0 : now - c.sinceAny;
        ads->lastRewardTime = c.sinceReward < 0 ? 0.0 : now - c.sinceReward;
        // The count and the threshold are static and outlive a row, so each row sets both. With a
        // threshold of 3, two songs are refused and the third is allowed.
        PlayCounter::SetPlaySongCount(c.songs);
        GameConstants::NTPGCSADS = c.threshold;
        EXPECT_EQ(ads->CanShowFullScreenAd(c.isMain), c.allowed);
    }
}

// Without the rate, the preference alone decides and the draw is ignored. With it, the second
// network goes first when the draw is below the rate, whatever the preference: at rate 50 a draw
// of 49 gives true and 50 gives false. Rate 0 never chooses it, and rate 100 still does at draw
// 99.
TEST(AdsOrder, DrawAndPreferenceChooseTheFirstNetworkTried) {
    struct Case {
        bool byRate, preferSecond;
        int rate, draw;
        bool secondFirst;
    } cases[] = {
        {false, false, 50, 0, false}, {false, true, 50, 99, true}, {true, false, 50, 0, true},
        {true, false, 50, 49, true},  {true, true, 50, 50, false}, {true, false, 50, 99, false},
        {true, false, 0, 0, false},   {true, false, 100, 99, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsManager::SecondNetworkFirst(c.byRate, c.preferSecond, c.rate, c.draw),
                  c.secondFirst)
            << c.byRate << c.preferSecond << " " << c.rate << " " << c.draw;
}

TEST_F(AdsTest, PreferenceAndReadinessPickTheSourceShown) {
    struct Case {
        bool preferSecond, firstReady, secondReady;
        const char* shownBy;  // "first", "second" or "none"
    } cases[] = {
        {false, true, true, "first"},  {false, false, true, "second"},
        {true, true, true, "second"},  {true, true, false, "first"},
        {false, false, false, "none"}, {true, false, false, "none"},
    };
    InitFirst();
    GameConstants::TBTAVIDEO = 0;
    RunTo(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preferSecond << c.firstReady << c.secondReady);
        ads->preferSecondNetwork = c.preferSecond;
        ads->lastRewardTime = -100;
        // An advert left loaded by the row before serves again; a new load is reported only when
        // there is none.
        if (c.firstReady && !ads->isInterstitialReady()) Loaded(Kind::Interstitial);
        if (!c.firstReady && ads->isInterstitialReady()) {
            // Use up the loaded one: it is shown and closes.
            ads->ShowAdsAndLoading(true, nullptr, nullptr);
            // By now one more load stands behind the advert that was shown, so the close goes to
            // the last but one.
            Deliver(first->loads[first->loads.size() - 2]->ev.onClosed);
        }
        second->initialized = true;
        second->ready = c.secondReady ? std::vector<std::string>{"video"} : std::vector<std::string>{};
        const size_t secondShows = second->shown.size();
        // The advert is held from before the show, because a later load would make Latest return
        // another one.
        auto before = first->Latest(Kind::Interstitial);
        const int firstShows = before->shows;
        // Dropping the events of the set-up lets the check below expect exactly one event for this
        // show.
        analytics.Clear();

        Outcomes o;
        ads->ShowAdsAndLoading(true, o.Shown(), o.Named("closed"));
        // Both networks keep their shows from earlier rows, so the source is the one whose count
        // has grown.
        const std::string by = before->shows > firstShows          ? "first"
                               : second->shown.size() > secondShows ? "second"
                                                                    : "none";
        EXPECT_EQ(by, c.shownBy);
        EXPECT_EQ(o.seen.front(), by == "none" ? "not shown" : "shown");
        const auto events = AdEvents();
        ASSERT_EQ(events.size(), 1u);
        const auto& e = events.front();
        EXPECT_EQ(e.action, by == "none" ? "failed_show" : "show");
        EXPECT_EQ(e.network, by == "second" ? "none" : "house");
        // End whatever shows, so the next case starts idle.
        if (by == "first") Deliver(before->ev.onClosed);
        if (by == "second") Deliver([&] { second->finish("video", eng::PlacementResult::Finished); });
        engine.Frame(kDt);
        // A show that fails reports once and never says "closed"; one that succeeds reports
        // "shown" and then "closed".
        EXPECT_EQ(o.seen.size(), by == "none" ? 1u : 2u);
        EXPECT_FALSE(ads->showingFullScreen());
    }
}

}  // namespace
