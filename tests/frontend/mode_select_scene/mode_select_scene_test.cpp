// The mode-select scene headless, as the program makes it: the interstitial gate before play,
// one start at a time, a week pack that fails and frees the screen, the character button, and
// "WeekSelect", where an event scene without its data lands.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/play_counter.h"
#include "core/player_keys.h"
#include "engine/base/log.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/asset_packs.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "frontend/event/event_controller.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/mode_select/mode_select_controller.h"
#include "frontend/mode_select/week_select.h"
#include "online/backend/banner_ads.h"
#include "play/session/play_scene.h"
#include "scenes.h"
#include "support/scene_flow_fakes.h"
#include "support/scratch_folder.h"

namespace {

// Length of one engine frame; Run(0.5f) makes five of them.
constexpr float kDt = 0.1f;

using test_support::AdOutcome;

// A pack loader whose load ends at once, with the pack or without it.
struct DonePacks : eng::WeekPackService {
    // Decides how a load ends. It is read again at a later LoadPack, so a test can let the first
    // try fail and the second succeed.
    bool held = false;
    int loads = 0;
    std::string week, text = "Downloading data...0%";
    // Neither callback is called: the result can be seen only by asking isDone and hasAsset. A
    // failed load leaves the week id empty.
    void LoadPack(std::string w, std::function<void()>, std::function<void()>) override {
        ++loads;
        week = held ? w : "";
    }
    bool isDone() const override { return true; }
    bool hasAsset() const override { return held; }
    const std::string& weekId() const override { return week; }
    const std::string& statusText() const override { return text; }
};

class ModeSelectScene : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(nullptr);
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        eng::SetDataFolder(data.path());
        RegisterGameScenes();
        eng::SetAdvertServiceProvider([this] { return &adverts; });
        eng::SetWeekPackProvider([this] { return &packs; });
        // Comes after RegisterGameScenes, so that loading play or home runs this counter instead
        // of building the real scene.
        for (const char* name : {kPlaySceneName, kHomeScene})
            eng::SceneManager::RegisterScene(name, [this, name](eng::Scene&) { ++loads[name]; });
    }
    // The provider captures this fixture, so it is removed before packs is destroyed.
    void TearDown() override { eng::SetWeekPackProvider(nullptr); }
    // The stored values are written before the scene loads, so the screen opens on them. The
    // controller is looked up anew because another Open loads the scene again and the old pointer
    // no longer serves. A failed ASSERT leaves only this helper, not the test that called it.
    void Open(int gameStarts, int unlock = 0) {
        PlayCounter::SetPlayGameCount(gameStarts);
        player_keys::kCurrentWeekUnlock("").Set(unlock);
        ASSERT_TRUE(eng::SceneManager::LoadScene(kModeSelectScene));
        Run(0.5f);
        screen = eng::FindFirstObjectByType<ModeSelectController>();
        ASSERT_NE(screen, nullptr);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
    }
    void Press(const eng::Ref<eng::Button>& b) {
        ASSERT_TRUE(b);
        b->Press();
    }
    // The week is set before the story panel opens, and the frame between the two presses lets the
    // panel settle before its start button is used. The one-second wait counts from the second
    // press.
    void StartWeek(int week) {
        LevelController::ins->currentWeek = week;
        Press(screen->storyButton);
        engine.Frame(kDt);
        Press(screen->weekSelect->gStartGame);
    }

    test_support::ScratchFolder data;
    eng::Engine engine;
    test_support::ScriptedAdverts adverts;
    DonePacks packs;
    std::map<std::string, int> loads;
    ModeSelectController* screen = nullptr;
};

TEST_F(ModeSelectScene, TheGateLoadsPlayOnceOnEveryPath) {
    struct Case {
        int gameStarts;
        AdOutcome outcome;
        int requests;
        bool loadedBeforeClose;
    };
    // With 0 or 1 stored starts no advert is asked for and play loads directly. From 2 on there is
    // one request: if nothing can be shown play loads at once, otherwise it waits for the close.
    // The last row closes twice and must still load play once.
    const Case cases[] = {
        {0, AdOutcome::ShownThenClosed, 0, true},  {1, AdOutcome::ShownThenClosed, 0, true},
        {2, AdOutcome::NoneShown, 1, true},        {2, AdOutcome::ShownThenClosed, 1, false},
        {5, AdOutcome::ShownClosedTwice, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameStarts);
        // The rows share one fixture, so the counts of the row before are cleared first.
        loads.clear();
        adverts.requests = 0;
        adverts.outcome = c.outcome;
        Open(c.gameStarts);
        StartWeek(0);
        // Eight frames make 0.8 s, inside the wait; the next three reach 1.1 s, just past it.
        Run(0.8f);
        EXPECT_EQ(loads[kPlaySceneName], 0) << "1 s after the tap";
        EXPECT_EQ(adverts.requests, 0);
        Run(0.3f);
        EXPECT_EQ(adverts.requests, c.requests);
        EXPECT_EQ(loads[kPlaySceneName], c.loadedBeforeClose ? 1 : 0);
        // Called for the rows without an open advert as well, where it must not load play again.
        adverts.Close();
        Run(0.2f);
        EXPECT_EQ(loads[kPlaySceneName], 1);
    }
}

TEST_F(ModeSelectScene, ADoubleStartStartsOnceAndFreePlayAfterItDoesNothing) {
    Open(0);
    StartWeek(0);
    // The panel's button is pressed directly, so the rules have to refuse the second start, and
    // the free play after it, while the first is still waiting.
    Press(screen->weekSelect->gStartGame);
    Press(screen->freePlayButton);
    EXPECT_TRUE(screen->rules()->isBusy());
    Run(2.0f);
    EXPECT_EQ(loads[kPlaySceneName], 1);
}

TEST_F(ModeSelectScene, AFailedPackFreesTheScreenAndAHeldOnePlays) {
    // Week 7 is unlocked here, so what stops the first try is the pack and not the lock.
    Open(0, 7);
    StartWeek(7);
    // Long enough for the one-second wait and the load, which ends without the pack because held
    // is false.
    Run(1.5f);
    EXPECT_EQ(packs.loads, 1);
    EXPECT_EQ(loads[kPlaySceneName], 0);
    EXPECT_FALSE(screen->rules()->isBusy()) << "the failure frees the screen";
    packs.held = true;
    // The panel is still open after the failure, so the start button alone is enough to try again.
    Press(screen->weekSelect->gStartGame);
    Run(1.5f);
    EXPECT_EQ(packs.loads, 2);
    EXPECT_EQ(loads[kPlaySceneName], 1);
}

TEST_F(ModeSelectScene, TheCharacterButtonShowsOnlyWhenTheConstantAllowsIt) {
    for (int value : {1, 0}) {
        GameConstants::ResetToDefaults();
        // Set before Open, as the scene is loaded again for each value and the button follows the
        // constant it finds then.
        GameConstants::ISSHCHSELEC = value;
        Open(0);
        EXPECT_EQ(screen->gCharacterButton->activeSelf(), value > 0);
    }
}

TEST_F(ModeSelectScene, APromotedWeekShowsInTheBannerViewAfterTheLastSongWeek) {
    BannerData promoted;
    promoted.week = "Week of Stars";
    promoted.text = "<b>Play</b> more";
    promoted.url = "https://example.org/stars";
    // Filled before the scene opens; one entry adds one week after the last song week, which the
    // check on GetMaxWeek confirms.
    BannerAds::listWeekBanner = {promoted};
    Open(0, 8);
    const int last = LevelController::ins->GetMaxWeekLocal();
    ASSERT_EQ(LevelController::ins->GetMaxWeek(), last + 1);
    // Starting on the last song week, a single press of next reaches the promoted one.
    LevelController::ins->currentWeek = last;
    Press(screen->storyButton);
    engine.Frame(kDt);
    WeekSelect* panel = screen->weekSelect.Get();
    Press(panel->gNextWeek);
    engine.Frame(kDt);
    EXPECT_EQ(LevelController::ins->currentWeek, last + 1);
    EXPECT_TRUE(panel->bannerView->activeSelf());
    EXPECT_EQ(panel->currentWeek->text, "WEEK OF STARS");
    EXPECT_FALSE(panel->gStartGame->gameObject().activeSelf());
    EXPECT_FALSE(panel->tryWeek->gameObject().activeSelf());
    EXPECT_FALSE(panel->gLockWeek->activeSelf());
    BannerAds* slot = panel->bannerView->GetComponent<BannerAds>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->text->text, "<b>Play</b> more");
    EXPECT_FALSE(slot->text->richText) << "the backend's text is drawn as it is, without markup";
    EXPECT_EQ(slot->url, promoted.url);
    // The list is static and outlives the fixture, so it is emptied for the tests that follow.
    BannerAds::listWeekBanner.clear();
}

TEST_F(ModeSelectScene, HomeLoadsAtOnce) {
    Open(0);
    Press(screen->homeButton);
    // One frame is enough: home skips the one-second wait that a start goes through.
    engine.Frame(kDt);
    EXPECT_EQ(loads[kHomeScene], 1);
}

TEST_F(ModeSelectScene, AnEventSceneWithoutItsDataLandsOnTheStoryPanel) {
    // This scene builds the event template with its readers but is given no event data, which is
    // the case under test.
    RegisterMenuScene("event-without-data", [] {
        RegisterEventReaders();
        BuildMenuScreen(kEventTemplate);
    });
    // Has to exist before the load to catch the error logged on the way.
    eng::LogCapture log;
    ASSERT_TRUE(eng::SceneManager::LoadScene("event-without-data"));
    Run(1.5f);  // the scene change waits 1 s
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Event data null error"));
    ASSERT_EQ(eng::SceneManager::ActiveSceneName(), kWeekSelectScene);
    // Open was not used to get here, so the controller of the scene just reached is looked up by
    // hand.
    screen = eng::FindFirstObjectByType<ModeSelectController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->weekSelect->isOpen());
    EXPECT_EQ(LevelController::ins->gameMode, GameMode::StoryMode);

    // Loads mode select itself this time, to show that the open panel belongs to the other scene
    // and does not carry over.
    Open(0);
    EXPECT_FALSE(screen->weekSelect->isOpen()) << "mode select opens with the panel closed";
}

}  // namespace
