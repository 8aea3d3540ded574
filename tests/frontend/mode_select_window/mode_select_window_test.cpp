// The mode select in a real window, driven by SDL events: a player on their second start picks
// hard, opens the story panel, browses to a locked week and back, and starts the week they have
// reached; a returning player starts the week whose stage comes in a week pack and plays it on
// that stage after the pack's progress; Escape on the title screen and the mode select asks
// before quitting, and brings the player back from the screens mode select opens. Screenshots
// are kept in the build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/play_counter.h"
#include "core/player_keys.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "frontend/alpha_loading.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/mode_select/mode_select_controller.h"
#include "frontend/mode_select/select_mode.h"
#include "frontend/mode_select/week_select.h"
#include "frontend/popups/popups.h"
#include "play/session/game_controller.h"
#include "play/stage/map_data.h"
#include "play/session/play_scene.h"
#include "support/menu_window.h"
#include "support/screenshot.h"
#include "support/current_play.h"

namespace {

using screenshot::Rgb;
using screenshot::Shot;

class ModeSelectWindow : public menu_window::MenuWindowTest {
protected:
    // A start of the game after `storedGameStarts` earlier ones, with weeks up to `weekUnlock`
    // reached.
    void StartGame(int storedGameStarts, int weekUnlock) {
        MenuWindowTest::StartGame([&] {
            PlayCounter::SetPlayGameCount(storedGameStarts);
            player_keys::kCurrentWeekUnlock("").Set(weekUnlock);
        });
    }
    void ReachModeSelect() {
        ASSERT_TRUE(BootIntoMenus());
        ASSERT_TRUE(RunUntil([this] { return InScene(kHomeScene); }, 600));
        Frames(40);
        Click("Start");
        ASSERT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300));
        Frames(40);  // the overlay fades out
    }
    ModeSelectController* Screen() { return eng::FindFirstObjectByType<ModeSelectController>(); }
    WeekSelect* Panel() { return eng::FindFirstObjectByType<WeekSelect>(true); }
    std::string Title() {
        WeekSelect* w = Panel();
        return w && w->currentWeek ? w->currentWeek->text : "";
    }
    bool Active(const eng::Ref<eng::GameObject>& g) { return g && g->activeInHierarchy(); }
    template <class T>
    bool Active(const eng::Ref<T>& c) { return c && c->gameObject().activeInHierarchy(); }
};

bool Black(Rgb c) { return c.r < 0.06f && c.g < 0.06f && c.b < 0.06f; }
// The hard plate's red face.
bool HardRed(Rgb c) { return c.r > 0.8f && c.g < 0.45f && c.b < 0.45f; }
// The lock's golden body.
bool LockGold(Rgb c) { return c.r > 0.85f && c.g > 0.55f && c.g < 0.92f && c.b < 0.35f; }

TEST_F(ModeSelectWindow, HardThenTheStoryPanelALockedWeekAndTheReachedWeekPlaysOnHard) {
    StartGame(1, 0);  // no week finished yet
    ReachModeSelect();
    ModeSelectController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    Shot lit(Shoot("mode-select"));
    ASSERT_TRUE(lit.ok());
    const int all = lit.w() * lit.h();
    EXPECT_LE(lit.Count(0, 0, lit.w(), lit.h(), Black), all * 15 / 100) << "the screen is lit";

    Click("Next");  // normal -> hard
    SelectMode* picker = eng::FindFirstObjectByType<SelectMode>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentDifficultMode(), DifficultMode::hard);
    Frame();
    Shot hard(Shoot("mode-select-hard"));
    EXPECT_GT(hard.Count(0, 0, hard.w(), hard.h() / 4, HardRed), 2000) << "the red plate of hard";

    Click("Story");
    Frames(5);
    WeekSelect* panel = Panel();
    ASSERT_TRUE(panel && panel->isOpen());
    EXPECT_EQ(LevelController::ins->currentWeek, 0);
    EXPECT_EQ(Title(), "COACH PIP");
    EXPECT_TRUE(Active(panel->gStartGame));
    Shoot("mode-select-week0");

    Key(SDLK_RIGHT);
    Key(SDLK_RIGHT);
    Frame();
    EXPECT_EQ(LevelController::ins->currentWeek, 2);
    EXPECT_EQ(Title(), "KIP LUMEN");
    EXPECT_TRUE(Active(panel->gLockWeek)) << "week 2 is not reached yet";
    EXPECT_FALSE(Active(panel->gStartGame));
    Shot locked(Shoot("mode-select-week2-locked"));
    EXPECT_GT(locked.Count(0, locked.h() / 3, locked.w(), locked.h(), LockGold), 800) << "the lock";
    Key(SDLK_RETURN);  // a locked week does not start
    Frames(70);
    EXPECT_TRUE(InScene(kModeSelectScene));

    Key(SDLK_LEFT);
    Key(SDLK_LEFT);
    EXPECT_EQ(LevelController::ins->currentWeek, 0);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntil([this] { return InScene(kPlaySceneName); }, 300));
    EXPECT_EQ(LevelController::ins->gameMode, GameMode::StoryMode);
    EXPECT_EQ(LevelController::ins->gameDifficultMode, DifficultMode::hard);
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, LevelController::ins->GetWeekSong(0).front()->id);
    ASSERT_TRUE(RunUntil([] { return play_test::CurrentPlay() && play_test::CurrentPlay()->motion().isStarted; }, 900))
        << "the week's first song plays";
    Frames(30);
    Shoot("mode-select-then-play");
}

TEST_F(ModeSelectWindow, ThePackWeekLoadsBehindItsProgressAndPlaysOnItsOwnStage) {
    StartGame(1, 8);  // every week reached
    ReachModeSelect();
    Click("Story");
    Frames(3);
    while (LevelController::ins->currentWeek < 7) Key(SDLK_RIGHT);
    const SongList week = LevelController::ins->GetWeekSong(7);
    ASSERT_FALSE(week.empty());
    ASSERT_FALSE(week.front()->isIncludeInBuild) << "week 7's stage comes in a pack";
    EXPECT_EQ(Title(), "LYRA MOSS");
    Key(SDLK_RETURN);
    bool progress = false;
    for (int i = 0; i < 300 && !InScene(kPlaySceneName); ++i) {
        Frame();
        AlphaLoading* overlay = AlphaLoading::Existing();
        if (!progress && overlay && overlay->loadingText &&
            overlay->loadingText->text.rfind("Downloading data...", 0) == 0) {
            progress = true;
            Shoot("mode-select-pack-progress");
        }
    }
    EXPECT_TRUE(progress) << "the pack's progress shows on the overlay";
    ASSERT_TRUE(InScene(kPlaySceneName));
    ASSERT_TRUE(RunUntil([] { return play_test::CurrentPlay() && play_test::CurrentPlay()->motion().isStarted; }, 900));
    ASSERT_TRUE(play_test::CurrentPlay()->mapData);
    EXPECT_EQ(play_test::CurrentPlay()->mapData->gameObject().name(), week.front()->id) << "the pack's own stage";
    Frames(30);
    Shoot("mode-select-pack-play");
}

TEST_F(ModeSelectWindow, EscapeClosesThePanelThenAsksNoStaysYesQuits) {
    StartGame(1, 0);
    // On the title screen Escape asks too.
    ASSERT_TRUE(BootIntoMenus());
    ASSERT_TRUE(RunUntil([this] { return InScene(kHomeScene); }, 600));
    Frames(40);
    Key(SDLK_ESCAPE);
    Frames(2);
    ExitGamePopup* onHome = eng::FindFirstObjectByType<ExitGamePopup>();
    ASSERT_TRUE(onHome && onHome->shown());
    Shoot("home-exit-popup");
    Click("No");
    EXPECT_FALSE(onHome->shown());
    Click("Start");
    ASSERT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300));
    Frames(40);
    Click("Story");
    Frames(3);
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(Panel()->isOpen()) << "Escape closes the story panel first";
    Key(SDLK_ESCAPE);
    Frames(2);
    ExitGamePopup* popup = eng::FindFirstObjectByType<ExitGamePopup>();
    ASSERT_TRUE(popup && popup->shown());
    Shoot("mode-select-exit-popup");
    Key(SDLK_ESCAPE);  // again: still asking
    EXPECT_TRUE(popup->shown());
    Click("No");
    Frames(2);
    EXPECT_FALSE(popup->shown());
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(InScene(kModeSelectScene));
    Key(SDLK_ESCAPE);
    Frames(2);
    Click("Yes");
    EXPECT_TRUE(engine->quitRequested()) << "the program's loop ends and it exits 0";
    EXPECT_EQ(PlayCounter::GetPlayGameCount(), 2) << "what was stored stays";
}

// Escape is the way back from each screen mode select opens, as its back button is, and asks
// nothing once there.
TEST_F(ModeSelectWindow, EscapeOnAScreenOpenedFromHereComesBackWithoutAsking) {
    StartGame(1, 0);
    ReachModeSelect();
    for (const char* button : {"FreePlay", "Characters", "Events", "YourSong"}) {
        SCOPED_TRACE(button);
        Click(button);
        ASSERT_TRUE(RunUntil([this] { return !InScene(kModeSelectScene); }, 300));
        Frames(60);
        Key(SDLK_ESCAPE);
        ASSERT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300))
            << eng::SceneManager::ActiveSceneName();
        Frames(40);
        const ExitGamePopup* popup = eng::FindFirstObjectByType<ExitGamePopup>();
        EXPECT_FALSE(popup && popup->shown()) << "not asked to quit";
    }
    EXPECT_FALSE(engine->quitRequested());
}

}  // namespace
