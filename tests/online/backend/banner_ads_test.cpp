// House banners: which entries become promoted weeks, which entry a slot shows, one request a
// run, and pictures that arrive too late for their slot or their entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "engine/render/picture_decode.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/widgets.h"
#include "online/image_downloader.h"

using ::testing::ElementsAre;

namespace {

BannerData Entry(std::string gameId, std::string adsId, std::string week = "", std::string text = "") {
    BannerData e;
    e.gameId = std::move(gameId);
    e.adsId = std::move(adsId);
    e.week = std::move(week);
    e.text = std::move(text);
    return e;
}

TEST(WeekBannersTest, OnePromotedWeekPerNameForAndroidAndNotOneOfOurs) {
    const std::vector<BannerData> list = {
        Entry("game.Android", "a", "Harbor", "first"),
        Entry("game.Android", "b", ""),               // an ordinary banner
        Entry("other.ANDROID", "c", "Harbor", "second"),  // same week again
        Entry("game.ios", "d", "Summit"),             // another platform
        Entry("Android", "e", "Nova Reyes"),          // one of our own weeks
        Entry("Android", "f", "nova reyes"),          // not our week's name as written
        Entry("x.android", "g", "Summit"),
    };
    const auto weeks = WeekBanners(list, {"Coach Pip", "Nova Reyes"});
    std::vector<std::string> got;
    for (const auto& w : weeks) got.push_back(w.week + "/" + w.adsId);
    EXPECT_THAT(got, ElementsAre("Harbor/a", "nova reyes/f", "Summit/g"));
}

TEST(FindSlotEntryTest, OwnEntryThenResultWeekThenPlainAndroid) {
    const std::string own = "game.fourlane.rhythm.Android";
    struct Case {
        const char* name;
        std::vector<BannerData> list;
        const char* slot;
        const char* found;  // the adsId + "/" + text of the entry found; "" for none
    };
    const std::vector<Case> cases = {
        {"own wins over an earlier android one",
         {Entry("Android", "slot", "", "plain"), Entry(own, "slot", "", "own")}, "slot", "slot/own"},
        {"result week in any case",
         {Entry("Android", "x", "Nova Reyes", "week"), Entry("Android", "RESULT-nova reyes", "", "plain")},
         "Result-NOVA Reyes", "x/week"},
        {"plain android when nothing else",
         {Entry("other.Android", "slot", "", "other"), Entry("Android", "slot", "", "plain")}, "slot",
         "slot/plain"},
        {"another game's entry only", {Entry("other.Android", "slot", "", "other")}, "slot", ""},
        {"another slot only", {Entry(own, "elsewhere", "", "own")}, "slot", ""},
        {"empty week does not match result-", {Entry("Android", "z", "", "plain")}, "result-", "z/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BannerData* e = FindSlotEntry(c.list, own, c.slot);
        EXPECT_EQ(e ? e->adsId + "/" + e->text : "", c.found);
    }
}

TEST(SlotFileNameTest, WeekNamesBecomeOneSafeName) {
    const std::pair<const char*, const char*> cases[] = {
        {"result-Nova Reyes", "result-Nova_Reyes"},
        {"../../etc/passwd", ".__.__etc_passwd"},
        {"..", "._"},
        {".", "banner_"},
        {"", "banner"},
        {"a\\b", "a_b"},
        {"week-été", "week-__t__"},  // each byte of a non-ASCII letter
    };
    for (const auto& [slot, file] : cases) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(SlotFileName(slot), file);
        EXPECT_TRUE(eng::IsSafeName(SlotFileName(slot)));
    }
    EXPECT_EQ(SlotFileName(std::string(200, 'a')).size(), 64u);
}

class BannerAdsTest : public BackendTest {
protected:
    struct Slot {
        BannerAds* ads;
        eng::GameObject* show;
        eng::Image* image;
        eng::Image* back;
        eng::Text* caption;
    };
    Slot MakeSlot(std::string id, bool fromServer = true) {
        eng::GameObject* root = eng::CreateObject("Slot-" + id);
        Slot s{root->AddComponent<BannerAds>(), eng::CreateObject("Show", root), nullptr, nullptr, nullptr};
        s.image = eng::CreateObject("Image", s.show)->AddComponent<eng::Image>();
        eng::GameObject* back = eng::CreateObject("Back", s.show);
        back->SetActive(false);
        s.back = back->AddComponent<eng::Image>();
        s.caption = eng::CreateObject("Text", s.show)->AddComponent<eng::Text>();
        s.ads->gShow = s.show->Self();
        s.ads->image = s.image->Self<eng::Image>();
        s.ads->imageBg = s.back->Self<eng::Image>();
        s.ads->text = s.caption->Self<eng::Text>();
        s.ads->id = std::move(id);
        s.ads->isLoadFromServer = fromServer;
        return s;
    }
    static std::string Png(int w, int h) {
        eng::Sprite s;
        s.width = w;
        s.height = h;
        s.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
        return eng::EncodePng(s);
    }
    std::string Url(const std::string& path) const { return "https://pictures.example" + path; }
};

TEST_F(BannerAdsTest, TwoSlotsShareOneRequestAndEachShowsItsEntry) {
    MakeClient();
    const std::string own = OwnGameId();
    server.Serve(kCallbackPath, R"({"list":[)"
                                R"({"gameId":")" + own + R"(","adsId":"home","text":"Home banner","url":"https://x/home"},)"
                                R"({"gameId":"Android","adsId":"other","text":"Elsewhere"},)"
                                R"({"gameId":"Android","adsId":"p","week":"Starlight Pier","text":"Promo"}]})");
    Slot home = MakeSlot("home");
    Slot result = MakeSlot("result-starlight pier");
    Slot none = MakeSlot("nothing-for-me");
    engine.Frame(1.0f / 60);  // every slot starts; only the first asks
    ASSERT_TRUE(Until([] { return BannerAds::listBanner.has_value(); }));
    engine.RunFrames(2);

    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].body, R"({"get_banner_ads":true,"gameId":")" + own + R"(","adsId":"home"})");
    EXPECT_TRUE(home.show->activeSelf());
    EXPECT_EQ(home.caption->text, "Home banner");
    EXPECT_EQ(home.ads->url, "https://x/home");
    EXPECT_TRUE(result.show->activeSelf());
    EXPECT_EQ(result.caption->text, "Promo");
    EXPECT_FALSE(none.show->activeSelf());
    ASSERT_EQ(BannerAds::listWeekBanner.size(), 1u);
    EXPECT_EQ(BannerAds::listWeekBanner[0].week, "Starlight Pier");
    // The week browser reads the same weeks, made once for each list.
    const WeekBannerList& weeks = HouseWeekBanners();
    ASSERT_EQ(weeks.size(), 1u);
    EXPECT_EQ(weeks[0]->week, "Starlight Pier");
    EXPECT_EQ(weeks[0]->text, "Promo");
    EXPECT_EQ(&HouseWeekBanners(), &weeks);
    EXPECT_EQ(HouseWeekBanners()[0], weeks[0]);

    // A slot started later in the run asks nothing and applies at once.
    Slot later = MakeSlot("other");
    engine.RunFrames(2);
    EXPECT_EQ(later.caption->text, "Elsewhere");
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(BannerAdsTest, NoListKeepsTheSlotsAsPlacedAndIsNotAskedForAgain) {
    MakeClient();
    server.Serve(kCallbackPath, "{}");
    Slot first = MakeSlot("home");
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(Until([&] { return server.RequestCount() == 1; }));
    engine.RunFrames(10);
    Slot second = MakeSlot("home");
    engine.RunFrames(5);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_TRUE(first.show->activeSelf());
    EXPECT_FALSE(first.ads->isApplied);
    EXPECT_FALSE(second.ads->isApplied);
}

TEST_F(BannerAdsTest, PicturesLandOnTheSlotAndABackgroundIsSwitchedOn) {
    server.Serve("/pic.png", Png(6, 4));
    server.Serve("/back.png", Png(3, 5));
    Slot slot = MakeSlot("result-Starlight Pier", false);
    engine.Frame(1.0f / 60);
    BannerData e = Entry("Android", "x", "Starlight Pier", "Promo");
    e.imageUrl = Url("/pic.png");
    e.bgUrl = Url("/back.png");
    slot.ads->SetData(e);
    ASSERT_TRUE(Until([&] { return slot.image->sprite && slot.back->sprite; }));
    EXPECT_EQ(slot.image->sprite->width, 6);
    EXPECT_EQ(slot.back->sprite->height, 5);
    EXPECT_TRUE(slot.back->gameObject().activeSelf());
    EXPECT_TRUE(ImageDownloader::isFileExist("result-Starlight_Pier"));
    EXPECT_TRUE(ImageDownloader::isFileExist("result-Starlight_Pierbg"));
}

TEST_F(BannerAdsTest, APictureArrivingAfterItsSlotWentOrItsEntryChangedIsNotShown) {
    server.Serve("/old.png", Png(2, 2));
    server.Serve("/new.png", Png(8, 8));
    server.Serve("/gone.png", Png(4, 4));
    // A week page re-used for the next week: the first picture must not land on it.
    Slot page = MakeSlot("week", false);
    Slot gone = MakeSlot("gone", false);
    engine.Frame(1.0f / 60);
    BannerData first = Entry("Android", "a", "One"), second = Entry("Android", "b", "Two");
    first.imageUrl = Url("/old.png");
    second.imageUrl = Url("/new.png");
    BannerData third = Entry("Android", "c", "Three");
    third.imageUrl = Url("/gone.png");
    eng::LogCapture log;
    page.ads->SetData(first);
    page.ads->SetData(second);
    gone.ads->SetData(third);
    eng::Destroy(&gone.ads->gameObject());
    // Each download logs its end once it has called back.
    auto finished = [&] {
        int n = 0;
        for (const auto& [level, line] : log.Lines()) n += line.rfind("Downloaded finish", 0) == 0;
        return n;
    };
    ASSERT_TRUE(Until([&] { return finished() == 3; }));
    ASSERT_NE(page.image->sprite, nullptr);
    EXPECT_EQ(page.image->sprite->width, 8);
    EXPECT_TRUE(ImageDownloader::isFileExist("gone"));
}

TEST_F(BannerAdsTest, ATapOpensTheLinkAndSendsTheClickEvent) {
    Slot slot = MakeSlot("week-promo", false);
    engine.Frame(1.0f / 60);
    BannerData e = Entry("Android", "p", "Starlight Pier");
    e.url = "https://example.org/pier";
    slot.ads->SetData(e);
    slot.ads->OnClick();
    EXPECT_THAT(opened, ElementsAre("https://example.org/pier"));
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0], eng::DesignEvent("BannerAds:Click-week-promo"));

    // A link of another scheme opens nothing; the click still counts.
    e.url = "file:///etc/passwd";
    slot.ads->SetData(e);
    slot.ads->OnClick();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(analytics.events().size(), 2u);
}

TEST_F(BannerAdsTest, AScreensPlaceholderIsFilledOnceWithASlotOfTheSharedLook) {
    const std::filesystem::path previousRoot = eng::ContentRoot();
    eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    RegisterBannerComponents();
    server.Serve("/pic.png", Png(6, 4));
    eng::GameObject* placeholder = eng::CreateObject("Banner");
    HouseBannerSlot* slot = HouseBannerSlotIn(*placeholder, false);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(HouseBannerSlotIn(*placeholder, false), slot);
    auto* ads = dynamic_cast<BannerAds*>(slot);
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->isLoadFromServer);
    slot->SetSlotId("week-page");
    slot->ShowBanner({"Promo", Url("/pic.png"), "", "https://example.org/pier"});
    eng::Image* picture = ads->image.Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->color.a, 0.0f);  // nothing shows before the picture is there
    ASSERT_TRUE(Until([&] { return picture->sprite != nullptr; }));
    EXPECT_EQ(picture->color.a, 1.0f);
    EXPECT_EQ(ads->text.Get()->text, "Promo");
    ads->gShow.Get()->GetComponent<eng::Button>()->Press();
    EXPECT_THAT(opened, ElementsAre("https://example.org/pier"));
    EXPECT_EQ(analytics.events().back(), eng::DesignEvent("BannerAds:Click-week-page"));
    SetHouseBannerSlotMaker(nullptr);
    EXPECT_EQ(HouseBannerSlotIn(*eng::CreateObject("Other"), true), nullptr);
    eng::SetContentRoot(previousRoot);
}

TEST_F(BannerAdsTest, HouseBannersOffMeansNoRequest) {
    MakeClient();
    server.Serve(kCallbackPath, "{\"list\":[]}");
    GameConstants::ISSHADSPU = 0;
    MakeSlot("home");
    engine.RunFrames(3);
    GameConstants::ISSHADSPU = 1;
    EXPECT_FALSE(BannerAds::isRequested);
    MakeSlot("home");
    ASSERT_TRUE(Until([] { return BannerAds::listBanner.has_value(); }));
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(BannerAdsTest, AScreenAsksForTheListOnceBeforeItsSlotShows) {
    MakeClient();
    server.Serve(kCallbackPath, R"({"list":[{"gameId":"Android","adsId":"p","week":"Starlight Pier"}]})");
    BannerAds::RequestListOnce("week-banner");
    BannerAds::RequestListOnce("week-banner");
    ASSERT_TRUE(Until([] { return !BannerAds::listWeekBanner.empty(); }));
    MakeSlot("result-x");
    engine.RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_THAT(server.Requests()[0].body, ::testing::HasSubstr(R"("adsId":"week-banner")"));
}

}  // namespace
