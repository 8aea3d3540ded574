// The way into the game, headless: boot, "Main" and the title screen over the persistent
// services; the game-start count at the first tap in each start order; the settings panel; a
// scene this build does not have.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/play_counter.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/debug_console.h"
#include "engine/platform/debug_flag.h"
#include "engine/platform/haptics.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "frontend/home/home_controller.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/settings/setting_controller.h"
#include "frontend/toast.h"
#include "play/session/debug_list.h"
#include "play/session/play_scene.h"
#include "scenes.h"
#include "support/scene_flow_fakes.h"
#include "support/scratch_folder.h"

namespace {

constexpr float kDt = 1.0f / 30;

class MenuScenes : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(nullptr);
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        eng::SetDataFolder(data.path());
        RegisterGameScenes();
        // Stand-ins for where the title screen leads, counting their loads.
        for (const char* name : {kPlaySceneName, kModeSelectScene})
            eng::SceneManager::RegisterScene(name, [this, name](eng::Scene&) { ++loads[name]; });
    }
    void TearDown() override {
        eng::SetDebugEnabled(false);
        eng::DebugConsole::Clear();
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine.Frame(kDt);
        }
        return done();
    }
    // The title screen has started.
    bool ReachHome() {
        if (!RunUntil([] { return eng::SceneManager::ActiveSceneName() == kHomeScene; }) ||
            !RunUntil([] { return eng::FindFirstObjectByType<HomeController>() != nullptr; }, 5))
            return false;
        engine.Frame(kDt);
        return true;
    }
    HomeController* Home() { return eng::FindFirstObjectByType<HomeController>(); }
    void Tap() {
        eng::Button* start = Home()->startButton.Get();
        ASSERT_NE(start, nullptr);
        start->Press();
    }
    // The scene the start button led to within two seconds, or "" when none.
    std::string AfterTap() {
        Tap();
        const std::map<std::string, int> before = loads;
        RunUntil([&] { return loads != before; }, 60);
        for (const auto& [name, n] : loads)
            if (n != (before.count(name) ? before.at(name) : 0)) return name;
        return "";
    }

    test_support::ScratchFolder data;
    eng::Engine engine;
    std::map<std::string, int> loads;
};

TEST_F(MenuScenes, BootLeadsThroughMainToTheTitleScreenWithItsServicesAndMusic) {
    ASSERT_TRUE(BootIntoMenus());
    bool sawMain = false;
    ASSERT_TRUE(RunUntil([&] {
        sawMain = sawMain || eng::SceneManager::ActiveSceneName() == kMainScene;
        return eng::SceneManager::ActiveSceneName() == kHomeScene;
    }));
    EXPECT_TRUE(sawMain);
    ASSERT_TRUE(ReachHome());
    // The persistent services, and the unlock set-up done by Main.
    ASSERT_NE(LevelController::ins.Get(), nullptr);
    EXPECT_FALSE(LevelController::ins->listSong.empty());
    EXPECT_EQ(player_keys::kSetupSongDataVersion.Get(), 16);
    EXPECT_TRUE(PlayerData::isSongUnlock("tutorial"));
    // Only the title screen counted a game start; no holder was made on the way.
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), 1);
    EXPECT_EQ(eng::FindFirstObjectByType<GameStatic>(), nullptr);
    AudioManager2* sound = AudioManager2::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->GetBgmClip(), nullptr);
    EXPECT_TRUE(sound->musicSource()->isPlaying());
    // The testers' toggles exist only in a debug run.
    EXPECT_EQ(eng::FindFirstObjectByType<DebugList>(), nullptr);
    EXPECT_FALSE(eng::DebugConsole::Has("kc"));
}

TEST_F(MenuScenes, AFreshInstallsFirstTapPlaysInEitherStartOrderAndLaterTapsLeadToModeSelect) {
    const struct {
        const char* name;
        bool throughBoot;
    } orders[] = {{"boot, Main, Home", true}, {"Home opened by name", false}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        eng::Settings().DeleteAll();
        test_support::ScriptedAdverts adverts;
        if (order.throughBoot) {
            ASSERT_TRUE(BootIntoMenus());
        } else {
            EnsureGameServices();
            ASSERT_TRUE(eng::SceneManager::LoadScene(kHomeScene));
        }
        ASSERT_TRUE(ReachHome());
        eng::SetAdvertServiceProvider([&adverts] { return &adverts; });
        EXPECT_EQ(PlayCounter::GetPlayGameCount(), 1);
        EXPECT_EQ(AfterTap(), kPlaySceneName);
        // Back to the title screen: the second opening leads on to the mode select, and so do
        // all after it.
        for (int opening = 2; opening <= 3; ++opening) {
            ASSERT_TRUE(eng::SceneManager::LoadScene(kHomeScene));
            ASSERT_TRUE(RunUntil([] { return eng::SceneManager::ActiveSceneName() == kHomeScene; }));
            ASSERT_TRUE(ReachHome());
            EXPECT_EQ(PlayCounter::GetPlayGameCount(), opening);
            EXPECT_EQ(AfterTap(), kModeSelectScene);
        }
        EXPECT_EQ(adverts.requests, 0) << "no advert on the way out of the title screen";
        eng::SetAdvertServiceProvider(nullptr);
    }
}

TEST_F(MenuScenes, ACountMadeElsewhereFirstSendsTheFirstTapToModeSelect) {
    PlayCounter::SetPlayGameCount(1);  // a play of one song (--song) counted its start
    EnsureGameServices();
    ASSERT_TRUE(eng::SceneManager::LoadScene(kHomeScene));
    ASSERT_TRUE(ReachHome());
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), 2);
    EXPECT_EQ(AfterTap(), kModeSelectScene);
}

TEST_F(MenuScenes, ASecondTapWhileTheFirstIsOnItsWayLoadsOnce) {
    EnsureGameServices();
    ASSERT_TRUE(eng::SceneManager::LoadScene(kHomeScene));
    ASSERT_TRUE(ReachHome());
    Tap();
    engine.Frame(kDt);
    Tap();
    for (int i = 0; i < 60; ++i) engine.Frame(kDt);
    EXPECT_EQ(loads[kPlaySceneName] + loads[kModeSelectScene], 1);
}

TEST_F(MenuScenes, AScreenThisBuildDoesNotHaveUncoversTheScreenAndSaysSo) {
    EnsureGameServices();
    ASSERT_TRUE(eng::SceneManager::LoadScene(kHomeScene));
    ASSERT_TRUE(ReachHome());
    test_support::RecordingOverlay overlay;
    eng::SetLoadingOverlayProvider([&overlay] { return &overlay; });
    EXPECT_FALSE(LoadMenuScene("AScreenNotBuilt"));
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"end"}));
    engine.Frame(kDt);
    const ToastManager* toasts = ToastManager::Instance();
    ASSERT_NE(toasts, nullptr);
    EXPECT_EQ(toasts->pool().activeObjects().size(), 1u);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), kHomeScene);
    eng::SetLoadingOverlayProvider(nullptr);
}

TEST_F(MenuScenes, TheSettingsPanelSwitchesTheMusicAndHapticsAtOnceAndKeepsTheRestForPlay) {
    EnsureGameServices();
    ASSERT_TRUE(eng::SceneManager::LoadScene(kHomeScene));
    ASSERT_TRUE(ReachHome());
    for (int i = 0; i < 40; ++i) engine.Frame(kDt);  // past the music's fade-in
    Home()->settingsButton->Press();
    engine.Frame(kDt);
    SettingController* panel = eng::FindFirstObjectByType<SettingController>();
    ASSERT_NE(panel, nullptr);
    AudioManager2* sound = AudioManager2::Instance();
    const auto musicLevel = [sound] { return eng::Audio().Volume(sound->musicSource()->voice()); };
    EXPECT_FLOAT_EQ(musicLevel(), 0.3f);
    EXPECT_EQ(panel->txtBGMusic->text, "BG MUSIC : <color=#FBAF5E>ON</color>");

    panel->bgMusicButton->Press();
    EXPECT_FLOAT_EQ(musicLevel(), 0.0f);
    EXPECT_EQ(player_keys::kIsBgMusicOn.Get(), 0);
    EXPECT_EQ(panel->txtBGMusic->text, "BG MUSIC : <color=#FBAF5E>OFF</color>");
    panel->bgMusicButton->Press();
    EXPECT_FLOAT_EQ(musicLevel(), 0.3f);

    panel->vibrationButton->Press();
    EXPECT_FALSE(eng::CurrentHaptics().Enabled());
    panel->sfxButton->Press();
    EXPECT_FLOAT_EQ(sound->sfxVolume(), 0.0f);

    panel->addDelayButton->Press();
    EXPECT_EQ(panel->txtDelayTime->text, "50ms");
    panel->minusDelayButton->Press();
    panel->minusDelayButton->Press();
    EXPECT_EQ(panel->txtDelayTime->text, "-50ms");
    EXPECT_FLOAT_EQ(player_keys::kTimeNoteDelay.Get(), -50);

    panel->closeButton->Press();
    engine.Frame(kDt);
    EXPECT_EQ(eng::FindFirstObjectByType<SettingController>(), nullptr);
    // The title screen applies the stored vibration setting at every opening.
    ASSERT_TRUE(eng::SceneManager::LoadScene(kHomeScene));
    ASSERT_TRUE(ReachHome());
    EXPECT_FALSE(eng::CurrentHaptics().Enabled());
}

TEST_F(MenuScenes, ADebugRunHasTheTestersToggles) {
    eng::SetDebugEnabled(true);
    ASSERT_TRUE(BootIntoMenus());
    ASSERT_TRUE(ReachHome());
    // Main made them; they stay registered after it.
    EXPECT_TRUE(eng::DebugConsole::Has("sc"));
    EXPECT_TRUE(eng::DebugConsole::Execute("kc 0"));
}

}  // namespace

namespace {

// A menu screen whose template does not load says so, and why, in its place.
TEST(MenuScreen, ATemplateThatDoesNotLoadSaysWhyOnScreen) {
    eng::Engine engine;
    EXPECT_EQ(BuildMenuScreen("ui/no-such-screen"), nullptr);
    std::string shown;
    for (eng::Text* t : eng::FindObjectsByType<eng::Text>()) shown += t->text;
    EXPECT_EQ(shown.rfind("This screen cannot be shown:\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("ui/no-such-screen"), std::string::npos) << shown;
}

}  // namespace
