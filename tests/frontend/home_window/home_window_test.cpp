// The way into the game in a real window, as a new player meets it: the loading bar, the lit
// title screen with its name and music, the first tap into the tutorial; a second start in the
// same data folder leads on to the mode select. The settings panel by mouse and keyboard: the
// music off and on (the mixer follows) and the note delay in steps of 50 ms. Screenshots are
// kept in the build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/play_counter.h"
#include "core/player_keys.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "engine/ui/event_system.h"
#include "frontend/home/home_controller.h"
#include "frontend/loading_screen.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/settings/setting_controller.h"
#include "frontend/toast.h"
#include "play/session/game_controller.h"
#include "play/hud/pause_panel.h"
#include "play/session/play_scene.h"
#include "scenes.h"
#include "support/menu_window.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"

namespace {

using screenshot::Rgb;
using screenshot::Shot;

// Through the program's own start, with the shared menu window set-up.
class HomeWindow : public menu_window::MenuWindowTest {
protected:
    // Boot to the title screen, and on until its entrance is over.
    void ReachHome() {
        ASSERT_TRUE(BootIntoMenus());
        ASSERT_TRUE(RunUntil([this] { return InScene(kHomeScene); }, 600));
        for (int i = 0; i < 60; ++i) Frame();
    }
    static float MusicLevel() {
        AudioManager2* sound = AudioManager2::Instance();
        return sound && sound->musicSource() ? eng::Audio().Volume(sound->musicSource()->voice()) : -1.0f;
    }
};

bool Black(Rgb c) { return c.r < 0.06f && c.g < 0.06f && c.b < 0.06f; }
bool White(Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
// The title's golden letters.
bool Gold(Rgb c) { return c.r > 0.9f && c.g > 0.6f && c.g < 0.95f && c.b < 0.45f; }
// The boot bar's fill (0.25, 0.85, 0.4).
bool BarFill(Rgb c) { return std::abs(c.r - 0.25f) < 0.08f && std::abs(c.g - 0.85f) < 0.08f && std::abs(c.b - 0.4f) < 0.08f; }

TEST_F(HomeWindow, ANewPlayerBootsToTheLitTitleScreenAndTheFirstTapPlaysTheTutorial) {
    StartGame();
    ASSERT_TRUE(BootIntoMenus());
    int barShots = 0;
    for (int frame = 0; frame < 600 && !InScene(kHomeScene); ++frame) {
        Frame();
        if (!InScene(kBootScene)) continue;
        Shot bar(Shoot("home-boot-" + std::to_string(barShots++)));
        ASSERT_TRUE(bar.ok());
        EXPECT_GT(bar.Count(0, 0, bar.w(), bar.h(), BarFill), 200) << "the loading bar";
    }
    EXPECT_GE(barShots, 1);
    ASSERT_TRUE(InScene(kHomeScene));
    for (int i = 0; i < 60; ++i) Frame();  // the title's entrance and the music's fade-in

    Shot home(Shoot("home"));
    ASSERT_TRUE(home.ok());
    const int all = home.w() * home.h();
    EXPECT_LE(home.Count(0, 0, home.w(), home.h(), Black), all * 15 / 100) << "the title screen is lit";
    EXPECT_GT(home.Count(0, 0, home.w(), home.h() / 3, Gold), 3000) << "the title in the top third";
    EXPECT_NEAR(MusicLevel(), 0.3f, 0.02f);
    ASSERT_NE(AudioManager2::Instance()->GetBgmClip(), nullptr);
    EXPECT_TRUE(AudioManager2::Instance()->musicSource()->isPlaying());
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), 1);

    Click("Start");
    ASSERT_TRUE(RunUntil([this] { return InScene(kPlaySceneName); }, 300));
    ASSERT_NE(LevelController::ins.Get(), nullptr);
    ASSERT_NE(LevelController::ins->GetCurrentSong(), nullptr);
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, "tutorial");
    for (int i = 0; i < 90; ++i) Frame();
    Shot play(Shoot("home-then-tutorial"));
    ASSERT_TRUE(play.ok());
    // Not the title screen any more: the middle of the screen has changed.
    const Rgb before = home.Mean(0, home.h() / 3, home.w(), home.h() * 2 / 3);
    const Rgb after = play.Mean(0, play.h() / 3, play.w(), play.h() * 2 / 3);
    EXPECT_GT(std::abs(before.r - after.r) + std::abs(before.g - after.g) + std::abs(before.b - after.b), 0.1f);

    // The settings are reachable from the pause panel; Escape closes them and play stays paused.
    Key(SDLK_ESCAPE);
    for (int i = 0; i < 10; ++i) Frame();
    GameController* gc = eng::FindFirstObjectByType<GameController>();
    PausePanel* pause = eng::FindFirstObjectByType<PausePanel>();
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->shown());
    Click("Settings");
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_NE(eng::FindFirstObjectByType<SettingController>(), nullptr);
    Shoot("pause-settings");
    Key(SDLK_ESCAPE);
    Frame();
    EXPECT_EQ(eng::FindFirstObjectByType<SettingController>(), nullptr);
    EXPECT_TRUE(pause->shown());
    EXPECT_EQ(gc->gameState(), GameState::PAUSE);
    play_window::Close(desktop, engine);

    // The same data folder again: the second opening leads on to the mode select.
    StartGame();
    int modeSelect = 0;
    if (!eng::SceneManager::HasScene(kModeSelectScene))
        eng::SceneManager::RegisterScene(kModeSelectScene, [&modeSelect](eng::Scene&) { ++modeSelect; });
    ReachHome();
    EXPECT_GE(PlayCounter::GetPlayGameCount(), 2);
    Shoot("home-second-run");
    Click("Start");
    EXPECT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300));
}

// Settings that could not be opened or written (a full disk): the title screen says, in a
// toast that rises and goes, that progress is not being saved.
TEST_F(HomeWindow, WhenProgressIsNotBeingSavedTheTitleScreenSaysSoInAToast) {
    StartGame();
    eng::SetNotSavingBecause("the disk is full");
    ReachHome();
    const auto& showing = ToastManager::Instance()->pool().activeObjects();
    ASSERT_EQ(showing.size(), 1u);
    ASSERT_TRUE(showing[0]);
    EXPECT_EQ(showing[0]->GetComponentInChildren<eng::Text>()->text,
              "Progress is not being saved:\nthe disk is full");
    Shot told(Shoot("home-not-saving"));
    ASSERT_TRUE(told.ok());
    for (int i = 0; i < 180; ++i) Frame();
    Shot gone(Shoot("home-not-saving-gone"));
    ASSERT_TRUE(gone.ok());
    // Its white letters on their dark panel, below the start button, inside the screen's width.
    auto letters = [](const Shot& shot, int x0, int x1) {
        return shot.Count(x0, shot.h() * 80 / 100, x1, shot.h() * 94 / 100, White);
    };
    EXPECT_GT(letters(told, told.w() / 8, told.w() * 7 / 8), 1500) << "the toast's two lines";
    EXPECT_EQ(letters(told, 0, told.w() / 16) + letters(told, told.w() * 15 / 16, told.w()), 0)
        << "no line runs off the screen";
    EXPECT_LT(letters(gone, 0, gone.w()), 100) << "gone after its time";
    eng::SetNotSavingBecause("");
}

TEST_F(HomeWindow, TheSettingsPanelSwitchesTheMusicAndMovesTheNoteDelayByMouseAndKeyboard) {
    StartGame();
    ReachHome();
    ASSERT_NEAR(MusicLevel(), 0.3f, 0.02f);
    Click("Settings");
    for (int i = 0; i < 20; ++i) Frame();  // the panel's entrance
    SettingController* panel = eng::FindFirstObjectByType<SettingController>();
    ASSERT_NE(panel, nullptr);
    Shoot("settings");

    Click("BgMusic");
    EXPECT_FLOAT_EQ(MusicLevel(), 0.0f);
    EXPECT_EQ(player_keys::kIsBgMusicOn.Get(), 0);
    EXPECT_EQ(panel->txtBGMusic->text, "BG MUSIC : <color=#FBAF5E>OFF</color>");
    Frame();
    Shoot("settings-music-off");
    Click("BgMusic");
    EXPECT_NEAR(MusicLevel(), 0.3f, 1e-4f);
    EXPECT_EQ(player_keys::kIsBgMusicOn.Get(), 1);

    const struct {
        const char* button;
        const char* text;
        float stored;
    } steps[] = {{"AddDelay", "50ms", 50}, {"AddDelay", "100ms", 100}, {"MinusDelay", "50ms", 50},
                 {"MinusDelay", "0ms", 0},  {"MinusDelay", "-50ms", -50}};
    for (const auto& s : steps) {
        Click(s.button);
        EXPECT_EQ(panel->txtDelayTime->text, s.text);
        EXPECT_FLOAT_EQ(player_keys::kTimeNoteDelay.Get(), s.stored);
    }
    Frame();
    Shoot("settings-delay");

    // The keyboard stays in the panel: Tab reaches the music switch, Enter presses it.
    bool reached = false;
    for (int i = 0; i < 12 && !reached; ++i) {
        Key(SDLK_TAB);
        const eng::GameObject* focused = eng::FocusedUiObject();
        ASSERT_NE(focused, nullptr);
        EXPECT_NE(focused->name(), "Start") << "the title screen's buttons are out of reach";
        reached = focused->name() == "BgMusic";
    }
    ASSERT_TRUE(reached);
    Key(SDLK_RETURN);
    EXPECT_FLOAT_EQ(MusicLevel(), 0.0f);
    Key(SDLK_SPACE);
    EXPECT_NEAR(MusicLevel(), 0.3f, 1e-4f);
    // Escape closes it, and the focus is back on the title screen.
    Key(SDLK_ESCAPE);
    Frame();
    EXPECT_EQ(eng::FindFirstObjectByType<SettingController>(), nullptr);
    Key(SDLK_TAB);
    ASSERT_NE(eng::FocusedUiObject(), nullptr);
    Shoot("home-focus");
}

}  // namespace
