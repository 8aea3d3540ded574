#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/mode_select/week_select_rules.h"

namespace {

// Weeks by number; the last song week and the banners give the catalogue's week range.
class FakeWeeks : public WeekCatalogue {
public:
    std::map<int, std::vector<WeekTrack>> weeks;
    WeekBannerList banners;
    int week = 0;
    int unlock = 0;
    std::map<int, int> scores;

    int& currentWeek() override { return week; }
    std::vector<WeekTrack> WeekSongs(int w) const override {
        auto it = weeks.find(w);
        return it == weeks.end() ? std::vector<WeekTrack>{} : it->second;
    }
    int MaxWeekLocal() const override { return weeks.empty() ? 0 : weeks.rbegin()->first; }
    int MaxWeek() const override { return MaxWeekLocal() + static_cast<int>(banners.size()); }
    int WeekUnlock() const override { return unlock; }
    int WeekHighScore(int w) const override {
        auto it = scores.find(w);
        return it == scores.end() ? 0 : it->second;
    }
    const WeekBannerList& Banners() const override { return banners; }
};

std::vector<WeekTrack> Songs(const std::string& singer, int n) {
    std::vector<WeekTrack> s;
    for (int i = 0; i < n; ++i) s.push_back({singer + " song " + std::to_string(i + 1), singer});
    return s;
}

std::shared_ptr<const WeekBanner> Banner(std::string week) {
    auto b = std::make_shared<WeekBanner>();
    b->week = std::move(week);
    b->text = "Play more";
    return b;
}

// Weeks 0..3 of songs: week 2 empty; tracks of 1, 3, -, 2 songs.
FakeWeeks FourWeeks() {
    FakeWeeks f;
    f.weeks[0] = Songs("Coach Pip", 1);
    f.weeks[1] = Songs("Nova Reyes", 3);
    f.weeks[3] = Songs("Nguyễn Thị Mỹ", 2);
    return f;
}

TEST(WeekBrowserTest, LockOrStartFollowsTheStoredUnlock) {
    struct Case {
        int unlock, week;
        bool lock;
    };
    const Case cases[] = {{1, 0, false}, {1, 1, false}, {1, 3, true}, {0, 1, true}, {3, 3, false}, {5, 3, false}};
    for (const Case& c : cases) {
        FakeWeeks f = FourWeeks();
        f.unlock = c.unlock;
        f.week = c.week;
        WeekBrowser b(f, 5);
        ASSERT_TRUE(b.RefreshWeek());
        EXPECT_EQ(b.view().lockShown, c.lock) << "unlock " << c.unlock << " week " << c.week;
        EXPECT_EQ(b.view().startShown, !c.lock) << "unlock " << c.unlock << " week " << c.week;
        EXPECT_TRUE(b.view().tryShown);
    }
}

TEST(WeekBrowserTest, TracksFillTheFirstSlotsAndHideTheRest) {
    FakeWeeks f = FourWeeks();
    f.week = 1;
    WeekBrowser b(f, 5);
    ASSERT_TRUE(b.RefreshWeek());
    const auto& t = b.view().tracks;
    ASSERT_EQ(t.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t[i].shown, i < 3) << i;
    EXPECT_EQ(t[0].text, "Nova Reyes song 1");
    EXPECT_EQ(t[2].text, "Nova Reyes song 3");
    EXPECT_EQ(b.view().title, "NOVA REYES");
    EXPECT_EQ(b.view().highScoreId, "week-1");

    // A week of more songs than slots shows as many as there are slots.
    f.weeks[1] = Songs("Nova Reyes", 7);
    ASSERT_TRUE(b.RefreshWeek());
    for (const auto& slot : b.view().tracks) EXPECT_TRUE(slot.shown);
}

TEST(WeekBrowserTest, TitleIsTheFirstSingerInUpperCaseVietnameseIncluded) {
    FakeWeeks f = FourWeeks();
    f.week = 3;
    WeekBrowser b(f, 3);
    ASSERT_TRUE(b.RefreshWeek());
    EXPECT_EQ(b.view().title, "NGUYỄN THỊ MỸ");
}

TEST(WeekBrowserTest, HighScoreShowsOnlyOnceTheWeekWasFinished) {
    FakeWeeks f = FourWeeks();
    f.scores[1] = 4200;
    WeekBrowser b(f, 3);
    f.week = 0;
    ASSERT_TRUE(b.RefreshWeek());
    EXPECT_FALSE(b.view().highScoreShown);  // never finished
    f.week = 1;
    ASSERT_TRUE(b.RefreshWeek());
    EXPECT_TRUE(b.view().highScoreShown);
    EXPECT_EQ(b.view().highScore, 4200);
}

TEST(WeekBrowserTest, ArrowsAndBrowsingOverTheWeeks) {
    // From a week, Next and Prev go to these weeks (an empty week is passed over both ways).
    struct Case {
        int from;
        bool next;
        int to;
        bool prevShown, nextShown;
    };
    const Case cases[] = {
        {0, true, 1, true, true},  {1, true, 3, true, false},  // over the empty week 2
        {3, true, 3, true, false},  // the last week: nothing changes
        {3, false, 1, true, true},  // back over week 2
        {1, false, 0, false, true}, {0, false, 0, false, true},  // the first week stays
    };
    for (const Case& c : cases) {
        FakeWeeks f = FourWeeks();
        f.week = c.from;
        WeekBrowser b(f, 3);
        ASSERT_TRUE(b.RefreshWeek());
        c.next ? b.NextWeek() : b.PrevWeek();
        EXPECT_EQ(f.week, c.to) << c.from << (c.next ? " next" : " prev");
        EXPECT_EQ(b.view().prevShown, c.prevShown) << c.from;
        EXPECT_EQ(b.view().nextShown, c.nextShown) << c.from;
    }
}

TEST(WeekBrowserTest, AnEmptyWeekAmongTheSongWeeksShowsNothing) {
    FakeWeeks f = FourWeeks();
    f.week = 1;
    WeekBrowser b(f, 3);
    ASSERT_TRUE(b.RefreshWeek());
    f.week = 2;
    EXPECT_FALSE(b.RefreshWeek());
    EXPECT_EQ(b.view().title, "NOVA REYES");  // the rest of the view stays
}

TEST(WeekBrowserTest, BannerWeeksFollowTheLastSongWeekOneAnEntry) {
    FakeWeeks f = FourWeeks();
    f.banners = {Banner("Week of stars"), Banner("Encore ơi")};
    f.week = 3;
    WeekBrowser b(f, 3);
    ASSERT_TRUE(b.RefreshWeek());
    EXPECT_TRUE(b.view().nextShown);

    b.NextWeek();  // the first banner shows on the first banner week
    EXPECT_EQ(f.week, 4);
    EXPECT_TRUE(b.view().bannerShown);
    EXPECT_EQ(b.view().banner, f.banners[0]);
    EXPECT_EQ(b.view().title, "WEEK OF STARS");
    EXPECT_FALSE(b.ShowsSongWeek());
    // Nothing of a song week shows on a banner week.
    for (const auto& slot : b.view().tracks) EXPECT_FALSE(slot.shown);
    EXPECT_FALSE(b.view().lockShown);
    EXPECT_FALSE(b.view().startShown);
    EXPECT_FALSE(b.view().tryShown);
    EXPECT_FALSE(b.view().highScoreShown);

    b.NextWeek();  // the last one is not refused
    EXPECT_EQ(f.week, 5);
    EXPECT_EQ(b.view().title, "ENCORE ƠI");
    EXPECT_FALSE(b.view().nextShown);

    b.PrevWeek();
    b.PrevWeek();  // back to the songs: the banner goes
    EXPECT_EQ(f.week, 3);
    EXPECT_FALSE(b.view().bannerShown);
    EXPECT_TRUE(b.ShowsSongWeek());
    EXPECT_TRUE(b.view().tracks[0].shown);
}

TEST(WeekBrowserTest, WithoutBannersTheLastSongWeekIsTheLast) {
    FakeWeeks f = FourWeeks();
    f.week = 3;
    WeekBrowser b(f, 3);
    ASSERT_TRUE(b.RefreshWeek());
    EXPECT_FALSE(b.view().nextShown);
    b.NextWeek();
    EXPECT_EQ(f.week, 3);
}

TEST(WeekBrowserTest, AnAbsentBannerIsPassedOverAndTheBrowserStaysWhenNothingFollows) {
    FakeWeeks f = FourWeeks();
    f.banners = {nullptr, Banner("Later week"), nullptr};
    f.week = 3;
    WeekBrowser b(f, 3);
    ASSERT_TRUE(b.RefreshWeek());
    b.NextWeek();
    EXPECT_EQ(f.week, 5);  // week 4's entry is absent
    EXPECT_EQ(b.view().title, "LATER WEEK");
    b.NextWeek();  // week 6 shows nothing: stay on week 5, as it is shown
    EXPECT_EQ(f.week, 5);
    EXPECT_TRUE(b.view().nextShown);
    EXPECT_EQ(b.view().title, "LATER WEEK");
}

}  // namespace
