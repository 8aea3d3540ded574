// An event in a real window, as a player meets it: its weeks with their tracks and difficulty,
// the first week played (each song ended at once with the debug key E), its rewards collected
// on the next tap, quit back to story mode, and the rewarded singer found unlocked in the
// chooser. Screenshots are kept in the build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/play_counter.h"
#include "core/player_keys.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/debug_flag.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "frontend/chooser/chooser_screen.h"
#include "frontend/event/event_controller.h"
#include "frontend/menu/menu_flow.h"
#include "online/ads_manager.h"
#include "online/house_ad_network.h"
#include "play/hud/game_ui.h"
#include "play/hud/vexo_game_result.h"
#include "play/session/game_controller.h"
#include "play/session/play_scene.h"
#include "scenes.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/menu_window.h"
#include "support/window_pointer.h"

namespace {

using screenshot::Rgb;
using screenshot::Shot;

constexpr const char* kEvent = "spring-jam";

class EventWindow : public menu_window::MenuWindowTest {
protected:
    void SetUp() override {
        eng::SetDebugEnabled(true);  // the play scene's debug key E ends a song at once
        StartGame([] { PlayCounter::SetPlayGameCount(1); });
        // The adverts between plays and screens play to their end by themselves.
        auto* ads = eng::CreateObject("AdsManager")->AddComponent<AdsManager>();
        ads->firstNetwork = std::make_shared<HouseAdNetwork>(
            HouseAdSettings{.latencySeconds = 0, .thread = HouseAdSettings::Thread::Main,
                            .ending = HouseAdSettings::Ending::Watched, .closeButtonAfter = 0.3f,
                            .rewardedLength = 1.5f, .banner = false});
    }
    void TearDown() override {
        MenuWindowTest::TearDown();
        eng::SetDebugEnabled(false);
    }
    // The song plays, is ended by the debug key, and its result's NEXT is pressed.
    void PlayToItsEnd(const std::string& song) {
        SCOPED_TRACE(song);
        GameController* play = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            play = eng::FindFirstObjectByType<GameController>();
            return play && play->songID == song && play->IsHandlingTouches();
        }, 900));
        Key(SDLK_e);
        ASSERT_TRUE(RunUntil([&] { return play->gameUI.Get() && play->gameUI->resultScreenShown; }, 300));
        auto* result = play->gameUI->gGameResult->GetComponent<VexoGameResult>();
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !result->btnNext->InputHeld(); }, 60));
        Click("Next");
    }

    void OpenEvent() {
        ASSERT_TRUE(eng::SceneManager::LoadScene(kEvent));
        ASSERT_TRUE(RunUntil([this] { return InScene(kEvent) && EventController::ins.Get(); }, 300));
        Frames(150);  // past the list's scroll to the current week
    }
};

bool Black(Rgb c) { return c.r < 0.06f && c.g < 0.06f && c.b < 0.06f; }
bool Gold(Rgb c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.5f; }

TEST_F(EventWindow, AWeekIsPlayedItsRewardsCollectedAndTheEventLeft) {
    OpenEvent();
    Shot list(Shoot("event"));
    ASSERT_TRUE(list.ok());
    EXPECT_LE(list.Count(0, 0, list.w(), list.h(), Black), list.w() * list.h() * 15 / 100) << "lit";
    EXPECT_GT(list.Count(0, 0, list.w(), list.h() / 8, Gold), 800) << "the event's title";
    EventController* screen = EventController::ins.Get();
    ASSERT_NE(screen->rules(), nullptr);
    ASSERT_EQ(screen->rows().size(), 6u);  // three weeks, three reward rows
    EXPECT_EQ(screen->rows()[0].name, "WARM NIGHTS");
    EXPECT_EQ(screen->rows()[0].hardText, "EASY");
    EXPECT_EQ(LevelController::ins->gameMode, GameMode::EventMode);

    // Week 0 plays at its own difficulty; won, the event stands at week 1.
    Click("Next");
    ASSERT_TRUE(RunUntil([this] { return InScene(kPlaySceneName); }, 400));
    EXPECT_EQ(LevelController::ins->gameDifficultMode, DifficultMode::easy);
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, "kip-lumen_neon-alley");
    for (const char* song : {"kip-lumen_neon-alley", "mara-vale_salt-and-sun"}) PlayToItsEnd(song);
    if (HasFatalFailure()) return;

    // Back at the event after its week: the next tap collects week 0's reward, then the scene
    // comes back.
    ASSERT_TRUE(RunUntil([this] { return InScene(kEvent) && EventController::ins.Get(); }, 600));
    EXPECT_EQ(player_keys::kCurrentWeekUnlock(kEvent).Get(), 1) << "the week was won";
    Frames(60);
    Click("Next");
    Frames(20);
    Shot rewards(Shoot("event-rewards"));
    ASSERT_TRUE(rewards.ok());
    EXPECT_GT(rewards.Count(0, rewards.h() / 4, rewards.w(), rewards.h() / 2, Gold), 1500) << "REWARDS!";
    EXPECT_EQ(player_keys::kUnlockCharacter("OP-", "juno").Get(), 1);
    // 3 s later the event's scene is made again, with the reward marked as taken.
    const EventController* before = EventController::ins.Get();
    ASSERT_TRUE(RunUntil([&] { return EventController::ins.Get() && EventController::ins.Get() != before; }, 900));
    Frames(150);
    ASSERT_GE(EventController::ins->rows().size(), 2u);
    EXPECT_TRUE(EventController::ins->rows()[1].finished);
    Shot after(Shoot("event-after-rewards"));
    ASSERT_TRUE(after.ok());

    Click("Quit");
    ASSERT_TRUE(RunUntil([] { return LevelController::ins->gameMode == GameMode::StoryMode; }, 10));
    EXPECT_EQ(LevelController::ins->currentWeek, 0);

    // The rewarded opponent is found unlocked in the chooser, ready to be used.
    ASSERT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300));
    Frames(40);
    Click("Characters");
    ASSERT_TRUE(RunUntil([this] { return InScene(kChooserScene) && ChooserController::ins.Get(); }, 300));
    Frames(40);
    Click("Rival");
    ChooserController& chooser = *ChooserController::ins;
    ASSERT_EQ(chooser.rules().cells.at(4).model, "juno");
    ASSERT_TRUE(RunUntil([&] { return !eng::Tweens::IsTweening(*chooser.row); }, 120));
    chooser.row->SetOffset({240, 0});
    Frames(5);
    ChooserCellUI* juno = chooser.cells().at(4).Get();
    EXPECT_FALSE(juno->gLock->activeSelf());
    ClickOn(&juno->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !chooser.previewLoading() && chooser.previewModel() == "chars/juno"; }, 60));
    ASSERT_TRUE(chooser.gButtonUse.Get() && chooser.gButtonUse->gameObject().activeInHierarchy());
    EXPECT_FALSE(chooser.gButtonUnlockAds->gameObject().activeInHierarchy());
    Frames(5);
    Shot found(Shoot("event-reward-in-chooser"));
    ASSERT_TRUE(found.ok());
    ClickOn(&chooser.gButtonUse->gameObject());
    EXPECT_EQ(player_keys::kInUseCharacter(player_keys::kSelectOpponent).Get(), "juno");
}

}  // namespace
