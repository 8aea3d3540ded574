/*
 * Runs the chooser's rules without a screen, on small hand-made rows of cells. A test opens the
 * row, clicks a cell and presses one of the preview's buttons, then reads the outcome from three
 * places: the stored player keys, the cells' flags, and what the callbacks and fakes recorded.
 * Open normally comes first, since it unlocks the default and puts it in use, and the later
 * expectations start from that state. Adverts finish only when the test says so, which lets it act
 * between request and reward. The last test covers the function that builds the stage row's cells
 * from songs.
 */
#include "frontend/chooser/chooser_rules.h"

#include <gtest/gtest.h>

#include "core/player_keys.h"
#include "engine/platform/adverts.h"
#include "engine/store/settings.h"
#include "support/pending_reward_adverts.h"
#include "support/recording_analytics.h"
#include "support/recording_settings.h"
#include "support/scene_flow_fakes.h"

namespace {

namespace keys = player_keys;

using test_support::PendingRewardAdverts;

// With neither coin nor event the cell is one that an advert opens; a coin price or an eventId
// makes it one of the other two kinds. The name is built from c.model because model has already
// been moved from.
ChooserCell Cell(std::string model, int coin = 0, std::string eventId = "") {
    ChooserCell c;
    c.model = std::move(model);
    c.coin = coin;
    c.eventId = std::move(eventId);
    c.name = "Name of " + c.model;
    return c;
}

class ChooserRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = &test_support::InstallRecordingSettings();
        // The provider hands out a pointer into this fixture, which is why TearDown takes it away
        // before the overlay is destroyed.
        eng::SetLoadingOverlayProvider([this] { return &overlay; });
        // The tests read this prefix back through kSelectOpponent, and it shows in the analytics
        // names, as in Game:OP-CharacterUnlock:kip.
        rules.scheme = ChooserScheme::Character("OP-", "chars");
        rules.cells = {Cell("default-op"), Cell("kip"), Cell("coin-cell", 5),
                       Cell("event-cell", 0, "spring-fest")};
        rules.listSpriteDefault = {"default-op"};
        rules.onCharacterChange = [this] { ++changes; };
        rules.toast = [this](const std::string& t) { toasts.push_back(t); };
        rules.loadScene = [this](const std::string& s) { scenes.push_back(s); };
    }
    void TearDown() override { eng::SetLoadingOverlayProvider(nullptr); }

    test_support::RecordingSettings* settings = nullptr;
    test_support::RecordingOverlay overlay;
    test_support::RecordedAnalytics analytics;
    // Holds the reward's callbacks until a test calls success or fail.
    PendingRewardAdverts ads;
    ChooserRules rules;
    int changes = 0;
    std::vector<std::string> toasts, scenes;
};

TEST_F(ChooserRulesTest, AFreshChooserUnlocksSelectsPreviewsAndUsesItsDefault) {
    rules.scheme = ChooserScheme::Character("", "chars");
    rules.cells = {Cell("default-bf"), Cell("kip")};
    rules.listSpriteDefault = {"default-bf"};
    const auto previewed = rules.Open();
    ASSERT_EQ(previewed, 0);
    EXPECT_EQ(keys::kUnlockCharacter(keys::kSelectPlayer, "default-bf").Get(), 1);
    EXPECT_EQ(keys::kInUseCharacter(keys::kSelectPlayer).Get(), "default-bf");
    EXPECT_EQ(rules.selected, 0);
    EXPECT_TRUE(rules.cells[0].isSelect);
    EXPECT_TRUE(rules.cells[0].isInUse);
    EXPECT_FALSE(rules.cells[0].isLock);
    EXPECT_TRUE(rules.cells[1].isLock);
    // With nothing stored, the first default counts as the model before; the first cell is that
    // same model, so no change is raised.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(rules.Open());  // only the first opening sets up
}

TEST_F(ChooserRulesTest, TheButtonsFollowTheSelectedCell) {
    struct Case {
        int cell;
        ChooserButtons expected;
    };
    rules.Open();
    // Stored after Open has set the lock flags, so the click itself must read the key again for
    // case 1 to offer the use button.
    keys::kUnlockCharacter(keys::kSelectOpponent, "kip").Set(1);
    const std::vector<Case> cases = {
        {0, {false, "FREE", true, false, false, "0", "Name of default-op", ""}},  // in use
        {1, {false, "FREE", true, false, true, "0", "Name of kip", ""}},          // open, not used
        {2, {false, "FREE", true, true, false, "5", "Name of coin-cell", ""}},    // coin
        {3, {true, "EVENT", false, false, false, "0", "Name of event-cell", ""}},  // event
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        rules.OnCellClick(c.cell);
        const ChooserButtons b = rules.buttons();
        EXPECT_EQ(b.unlockAds, c.expected.unlockAds);
        EXPECT_EQ(b.unlockAdsText, c.expected.unlockAdsText);
        EXPECT_EQ(b.unlockAdsInUse, c.expected.unlockAdsInUse);
        EXPECT_EQ(b.unlockCoin, c.expected.unlockCoin);
        EXPECT_EQ(b.use, c.expected.use);
        EXPECT_EQ(b.coinText, c.expected.coinText);
        EXPECT_EQ(b.name, c.expected.name);
    }
    // Undoes the unlock in both places, the cell's flag and the stored key, so that neither leaves
    // the cell open at the next click.
    rules.cells[1].isLock = true;
    keys::kUnlockCharacter(keys::kSelectOpponent, "kip").Delete();
    rules.OnCellClick(1);  // locked, free: the advert button
    EXPECT_TRUE(rules.buttons().unlockAds);
    EXPECT_EQ(rules.buttons().unlockAdsText, "FREE");
}

TEST_F(ChooserRulesTest, NothingSelectedShowsNoButton) {
    rules.cells = {Cell("a"), Cell("b")};
    // No cell has the stored model, so the selection ends at -1, an index buttons() must not use
    // to read a cell.
    keys::kInUseCharacter(keys::kSelectOpponent).Set("gone");
    rules.UpdateState();
    EXPECT_EQ(rules.selected, -1);
    const ChooserButtons b = rules.buttons();
    EXPECT_FALSE(b.unlockAds || b.unlockCoin || b.use);
}

TEST_F(ChooserRulesTest, TheChangeEventFiresOnlyForAnotherModel) {
    rules.Open();
    keys::kUnlockCharacter(keys::kSelectOpponent, "kip").Set(1);
    // Open already put cell 0 in use, so choosing it again is no change. Going to kip is one, and
    // kip a second time is not.
    rules.UseCharacter(0);
    EXPECT_EQ(changes, 0);
    rules.UseCharacter(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(keys::kInUseCharacter(keys::kSelectOpponent).Get(), "kip");
    rules.UseCharacter(1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ChooserRulesTest, AFirstCellOtherThanTheFirstDefaultRaisesTheChangeOnceAtFirstOpen) {
    rules.cells = {Cell("kip"), Cell("default-op")};
    rules.listSpriteDefault = {"default-op", "kip"};
    rules.Open();
    // Nothing stored counts as default-op, the first default, while Open uses the first cell, kip:
    // two different models, so one change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(keys::kInUseCharacter(keys::kSelectOpponent).Get(), "kip");
}

TEST_F(ChooserRulesTest, ALockedModelIsNeverPutInUse) {
    rules.Open();
    // kip is not among the defaults, so it is still locked after Open.
    rules.UseCharacter(1);
    EXPECT_EQ(keys::kInUseCharacter(keys::kSelectOpponent).Get(), "default-op");
    EXPECT_EQ(changes, 0);
}

TEST_F(ChooserRulesTest, OnlyTheLatestClickShowsItsPreviewButEachClickSelectsAtOnce) {
    rules.Open();
    // Each click returns a ticket that the next click outdates. A finished load asks
    // IsLatestPreview with its own ticket, so the order in which loads end does not matter.
    const int first = rules.OnCellClick(1);
    EXPECT_EQ(rules.selected, 1);
    const int second = rules.OnCellClick(2);
    EXPECT_EQ(rules.selected, 2);
    // The loads finish out of order: the second first, then the first.
    EXPECT_TRUE(rules.IsLatestPreview(second));
    EXPECT_FALSE(rules.IsLatestPreview(first));
    EXPECT_EQ(rules.selected, 2);
}

TEST_F(ChooserRulesTest, ModelIdsThatCannotNameATemplateAreRefused) {
    rules.cells = {Cell("kip"), Cell("../secret"), Cell("/etc/passwd"), Cell("")};
    // The path is the scheme's folder plus the model id. An id that climbs with dots, starts with
    // a slash or is empty gives no path, and neither does index 9 in a row of four.
    EXPECT_EQ(rules.TemplatePath(0), "chars/kip");
    EXPECT_FALSE(rules.TemplatePath(1));
    EXPECT_FALSE(rules.TemplatePath(2));
    EXPECT_FALSE(rules.TemplatePath(3));
    EXPECT_FALSE(rules.TemplatePath(9));
}

TEST_F(ChooserRulesTest, AnAdvertsRewardUnlocksAndUsesTheCellItWasAskedFor) {
    rules.Open();
    rules.OnCellClick(1);
    rules.OnPreviewUnlockWithAds(&ads);
    ASSERT_EQ(ads.rewardedRequests, 1);
    EXPECT_TRUE(ads.lastHideLoading);
    rules.OnCellClick(0);  // the player looks elsewhere while the advert plays
    // The reward goes to cell 1, selected when the advert was asked for, although cell 0 is
    // selected by now; the request has to remember its cell.
    ads.success();
    EXPECT_EQ(keys::kUnlockCharacter(keys::kSelectOpponent, "kip").Get(), 1);
    EXPECT_EQ(keys::kInUseCharacter(keys::kSelectOpponent).Get(), "kip");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"end"}));
    ASSERT_FALSE(analytics.events().empty());
    EXPECT_EQ(analytics.events().back().name, "Game:OP-CharacterUnlock:kip");
    EXPECT_EQ(analytics.events().back().value, 1.0f);
}

TEST_F(ChooserRulesTest, NoAdvertUnlocksNothingAndSaysSo) {
    rules.Open();
    rules.OnCellClick(1);
    rules.OnPreviewUnlockWithAds(&ads);
    ads.fail();
    EXPECT_EQ(toasts, (std::vector<std::string>{"No ads or internet avaiable now! Please try later!"}));
    EXPECT_EQ(keys::kUnlockCharacter(keys::kSelectOpponent, "kip").Get(), 0);
}

TEST_F(ChooserRulesTest, AnEventCellLeadsToItsEventInsteadOfAnAdvert) {
    rules.Open();
    rules.OnCellClick(3);
    rules.OnPreviewUnlockWithAds(&ads);
    // The eventId serves as the scene's name: loadScene gets it unchanged.
    EXPECT_EQ(scenes, (std::vector<std::string>{"spring-fest"}));
    EXPECT_EQ(ads.rewardedRequests, 0);
}

TEST_F(ChooserRulesTest, UseSendsItsEventResetForgetsTheChoiceAndCloseAsksForAnInterstitial) {
    rules.Open();
    keys::kUnlockCharacter(keys::kSelectOpponent, "kip").Set(1);
    rules.OnCellClick(1);
    rules.OnPreviewUse();
    EXPECT_EQ(analytics.events().back().name, "Game:OP-CharacterSelect:kip");
    rules.Reset();
    // Reset removes the key instead of storing the default, and with no key the row falls back to
    // default-op as the one in use.
    EXPECT_FALSE(keys::kInUseCharacter(keys::kSelectOpponent).Exists());
    EXPECT_TRUE(rules.cells[0].isInUse);
    rules.Close(&ads);
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_FALSE(ads.lastInterstitialMain);
}

TEST(WeaponChooser, DefaultsNamesAndTheWeaponInUse) {
    test_support::InstallRecordingSettings();
    test_support::RecordedAnalytics analytics;
    ChooserRules rules;
    rules.scheme = ChooserScheme::Weapon();
    rules.cells = {Cell("Star-Mic"), Cell("Blue-Blade")};
    // With no name on the cell, the label comes from the model id, its hyphen turned into a space.
    for (auto& c : rules.cells) c.name.clear();
    rules.listSpriteDefault = {"Star-Mic"};
    EXPECT_EQ(rules.GetWeapon(), 0);  // nothing stored: the first cell counts
    rules.Open();
    EXPECT_EQ(keys::kUnlockWeapon("Star-Mic").Get(), 1);
    EXPECT_EQ(keys::kInUseWeapon.Get(), "Star-Mic");
    EXPECT_EQ(ChooserRules::DisplayName("Blue-Blade"), "Blue Blade");
    rules.OnCellClick(1);
    EXPECT_EQ(rules.buttons().name, "Blue Blade");

    PendingRewardAdverts ads;
    rules.OnPreviewUnlockWithAds(&ads);
    ads.success();
    EXPECT_EQ(keys::kInUseWeapon.Get(), "Blue-Blade");
    EXPECT_EQ(analytics.events().back().name, "Game:WeaponUnlock:Blue-Blade");
    EXPECT_EQ(rules.GetWeapon(), 1);
}

TEST(MapSelectList, DefaultMapFirstThenTheSelectableBuiltInSongs) {
    auto song = [](std::string id, bool select, bool inBuild) {
        auto s = std::make_shared<Song>(id, id, "Title " + id, "Singer " + id, false, false,
                                        true, true);
        s->isSelectBackground = select;
        s->isIncludeInBuild = inBuild;
        s->opCharacterIcon = "icon-" + id;
        return s;
    };
    // b is dropped because isSelectBackground is false and c because isIncludeInBuild is, though
    // each passes the other test: both flags are needed. a and d keep their order behind the
    // default map.
    const auto cells = MapSelectList({song("a", true, true), song("b", false, true),
                                      song("c", true, false), song("d", true, true)});
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].model, "default-map");
    // The layout of a song's name, two lines parted by dashes, with the last line left empty,
    // hence the closing line break.
    EXPECT_EQ(cells[0].name, "Default Map\n-----------\n");
    EXPECT_TRUE(cells[0].picture.empty());
    EXPECT_EQ(cells[1].model, "a");
    EXPECT_EQ(cells[1].name, "Singer a\n-----------\nTitle a");
    EXPECT_EQ(cells[1].picture, "icon-a");
    EXPECT_EQ(cells[2].model, "d");
}

}  // namespace
