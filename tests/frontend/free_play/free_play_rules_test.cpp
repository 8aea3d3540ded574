/*
 * Checks the free-play screen's decisions apart from its widgets: which headers and list a tab
 * brings, which unlocked song is presented next, which picture a disc gets, and how a song's
 * second side is opened. The swap tests use a fake advert that stays pending after SelectChar2
 * until the test calls success, skip or fail. That lets the row be reused or destroyed between
 * request and answer. The unlock is kept on the song, while the selected side belongs to the row.
 */
#include "frontend/free_play/free_play_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "frontend/free_play/swap_character_rules.h"
#include "engine/platform/adverts.h"
#include "support/pending_reward_adverts.h"
#include "support/recording_analytics.h"
#include "support/recording_settings.h"
#include "support/scene_flow_fakes.h"

namespace {

using Headers = FreePlayRules::TabHeaders;

// An empty optional means "leave as it is". Tab 1 loads its list without touching the headers, and
// an unlisted tab such as 9 is still accepted and recorded, with no other effect.
TEST(FreePlayTabs, EachTabSetsItsHeadersAndLoadsItsList) {
    struct Case {
        int tab;
        std::optional<Headers> headers;
        std::optional<int> list;
    };
    for (const Case& c : {Case{1, std::nullopt, 1}, Case{2, Headers{.favourites = true}, 2},
                          Case{3, std::nullopt, std::nullopt}, Case{4, Headers{.youtube = true}, 4},
                          Case{5, Headers{.news = true}, 5}, Case{9, std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.tab);
        // A new object for each case, because a tab equal to the current one returns nothing.
        FreePlayRules rules;
        const auto change = rules.selectListSong(c.tab);
        ASSERT_TRUE(change);
        EXPECT_EQ(rules.currentTab, c.tab);
        EXPECT_EQ(change->listType, c.list);
        // An assertion that stops the test, since the headers are dereferenced just below.
        ASSERT_EQ(change->headers.has_value(), c.headers.has_value());
        if (c.headers) {
            EXPECT_EQ(change->headers->all, c.headers->all);
            EXPECT_EQ(change->headers->favourites, c.headers->favourites);
            EXPECT_EQ(change->headers->youtube, c.headers->youtube);
            EXPECT_EQ(change->headers->news, c.headers->news);
        }
    }
}

TEST(FreePlayTabs, TheSelectedTabAgainDoesNothingAndTabThreeOnlyRecordsItself) {
    FreePlayRules rules;
    EXPECT_TRUE(rules.selectListSong(2));
    EXPECT_FALSE(rules.selectListSong(2));
    const auto three = rules.selectListSong(3);
    ASSERT_TRUE(three);
    EXPECT_FALSE(three->headers);
    EXPECT_FALSE(three->listType);
    EXPECT_FALSE(rules.selectListSong(3));
    // Tab 3 took over as the current tab although it loaded nothing, so tab 1 counts as a change
    // and loads its list.
    EXPECT_EQ(rules.selectListSong(1)->listType, 1);
}

TEST(UnlockedSongQueue, PresentsQueuedSongsOneAtATimeAndDropsUnknownIds) {
    std::map<std::string, std::shared_ptr<Song>> known = {
        {"a", std::make_shared<Song>()}, {"c", std::make_shared<Song>()}};
    // A null result is how the queue learns that an id is unknown. The same function serves as
    // both lookups, so it does not matter here which one is asked.
    auto lookUp = [&](std::string_view id) -> std::shared_ptr<Song> {
        auto it = known.find(std::string(id));
        return it == known.end() ? nullptr : it->second;
    };
    FreePlayRules rules;
    rules.unlockSongList = {"a", "missing", "c"};

    // Showing "a" takes it out of the queue and keeps its id in unlockSongID. While that id is
    // set, further calls return the same song and take nothing, so "missing" and "c" remain.
    EXPECT_EQ(rules.checkAndShowUnlockSong(lookUp, lookUp), known["a"]);
    EXPECT_EQ(rules.unlockSongID, "a");
    EXPECT_EQ(rules.checkAndShowUnlockSong(lookUp, lookUp), known["a"]);  // still on show
    EXPECT_EQ(rules.unlockSongList.size(), 2u);

    // Hiding clears the id and tries the next entry at once. Each call uses up one entry at most:
    // "missing" goes, and "c" waits for the next check.
    EXPECT_EQ(rules.hideUnlockSongScreen(lookUp, lookUp), nullptr);  // "missing" is dropped
    EXPECT_EQ(rules.unlockSongID, "");
    EXPECT_EQ(rules.unlockSongList.size(), 1u);
    EXPECT_EQ(rules.checkAndShowUnlockSong(lookUp, lookUp), known["c"]);
    EXPECT_EQ(rules.hideUnlockSongScreen(lookUp, lookUp), nullptr);
    EXPECT_TRUE(rules.unlockSongList.empty());
    EXPECT_EQ(rules.checkAndShowUnlockSong(lookUp, lookUp), nullptr);
}

TEST(SongDiscAvatar, TheEarliestFragmentFoundWinsAndTheFirstPictureIsTheFallback) {
    SongDiscAvatar avatars;
    avatars.listId = {"", "kip", "nova"};
    avatars.listAvatar = {"disc-default", "disc-kip", "disc-nova"};
    // Both "nova" and "kip" occur in this id. The order of listId decides, not the position in the
    // text, so "kip" at index 1 beats "nova" at index 2.
    EXPECT_EQ(avatars.getAvatar("nova-reyes_kip-duet"), "disc-kip");
    EXPECT_EQ(avatars.getAvatar("nova-reyes_first-light"), "disc-nova");
    EXPECT_EQ(avatars.getAvatar("someone-else"), "disc-default");  // the empty id never matches
    avatars.listAvatar = {"only"};  // shorter than the ids
    // "nova" matches index 2, past the end of a one-picture list, so the first picture is used;
    // with no pictures at all the result is empty.
    EXPECT_EQ(avatars.getAvatar("nova"), "only");
    avatars.listAvatar.clear();
    EXPECT_EQ(avatars.getAvatar("nova"), "");
}

using test_support::PendingRewardAdverts;


// Gives each test its own overlay, analytics, adverts and toast list, so that the side effects of
// one swap can be counted exactly.
class SwapCharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::InstallRecordingSettings();
        eng::SetLoadingOverlayProvider([this] { return &overlay; });
        rules.toast = [this](const std::string& t) { toasts.push_back(t); };
    }
    // The provider captures the fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { eng::SetLoadingOverlayProvider(nullptr); }
    static std::shared_ptr<Song> MakeSong(std::string id) {
        auto song = std::make_shared<Song>();
        song->id = std::move(id);
        return song;
    }

    test_support::RecordingOverlay overlay;
    test_support::RecordedAnalytics analytics;
    PendingRewardAdverts ads;
    std::vector<std::string> toasts;
    SwapCharacterRules rules;
};

TEST_F(SwapCharacterTest, TheTutorialsSecondSideIsOpenWithoutAnAdvert) {
    rules.Init(MakeSong("tutorial"));
    EXPECT_FALSE(rules.view().lock2);
    EXPECT_FALSE(rules.view().char2Black);
    rules.SelectChar2(&ads);
    EXPECT_TRUE(rules.isSwapCharacter);
    EXPECT_TRUE(rules.view().select2);
    EXPECT_FALSE(rules.view().select1);
    // The tutorial's second side starts open, so selecting it must not ask for an advert.
    EXPECT_EQ(ads.rewardedRequests, 0);
}

TEST_F(SwapCharacterTest, ARewardOpensSideTwoSelectsItAndLasts) {
    auto song = MakeSong("kip-lumen_neon-alley");
    rules.Init(song);
    EXPECT_TRUE(rules.view().lock2);
    EXPECT_TRUE(rules.view().char2Black);
    rules.SelectChar2(&ads);
    EXPECT_FALSE(rules.isSwapCharacter);  // until the advert pays out
    ASSERT_EQ(ads.rewardedRequests, 1);
    ads.success();
    EXPECT_TRUE(rules.isSwapCharacter);
    EXPECT_FALSE(rules.view().lock2);
    // The loading overlay is ended once when the reward arrives.
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"end"}));
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "SwapCharacter:Unlock:kip-lumen_neon-alley");

    // Init resets the selected side but reads the lock from the song, which the reward has opened.
    rules.Init(song);  // shown again: side 1, but side 2 open
    EXPECT_FALSE(rules.isSwapCharacter);
    EXPECT_TRUE(rules.view().select1);
    EXPECT_FALSE(rules.view().lock2);
}

TEST_F(SwapCharacterTest, NoAdvertOrASkippedOneLeavesSideOneWithAToast) {
    struct Case {
        bool skip;
        const char* toast;
    };
    // fail stands for no advert being available and skip for one left early. Both cases use the id
    // "x", so the second also shows that the first stored no unlock.
    for (const Case c : {Case{false, "No ads! Please try again later!"},
                         Case{true, "You skip ads! Finish ads to unlock character!"}}) {
        toasts.clear();
        rules.Init(MakeSong("x"));
        rules.SelectChar2(&ads);
        (c.skip ? ads.skip : ads.fail)();
        EXPECT_EQ(toasts, (std::vector<std::string>{c.toast}));
        EXPECT_FALSE(rules.isSwapCharacter);
        EXPECT_TRUE(rules.view().lock2);
    }
}

TEST_F(SwapCharacterTest, ARewardForARecycledRowOpensTheSongItWasAskedFor) {
    auto asked = MakeSong("asked");
    auto shownNow = MakeSong("shown-now");
    rules.Init(asked);
    rules.SelectChar2(&ads);
    // The row now shows another song while the first one's advert is still pending. The reward
    // must open "asked", and must leave the song now shown locked and unselected.
    rules.Init(shownNow);
    ads.success();
    EXPECT_TRUE(asked->IsSide2Unlocked());
    EXPECT_FALSE(shownNow->IsSide2Unlocked());
    EXPECT_FALSE(rules.isSwapCharacter);
    EXPECT_TRUE(rules.view().lock2);
}

TEST_F(SwapCharacterTest, ARewardArrivingAfterTheRowIsGoneIsStillKept) {
    auto song = MakeSong("late");
    {
        // This object dies at the end of the block with its request still pending, so the success
        // callback may rely on the song but not on the row.
        SwapCharacterRules gone;
        gone.Init(song);
        gone.SelectChar2(&ads);
    }
    ads.success();
    EXPECT_TRUE(song->IsSide2Unlocked());
}

}  // namespace
