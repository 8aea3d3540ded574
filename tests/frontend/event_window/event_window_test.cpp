// An event in a real window, as a player meets it: its weeks with their tracks and difficulty,
// the first week played (ended at once with the debug key), its rewards collected on the next
// tap, the rewarded singer unlocked, and quit back to story mode. Screenshots are kept in the
// build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/player_keys.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "frontend/event/event_controller.h"
#include "frontend/menu/menu_flow.h"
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
    void SetUp() override { StartGame(); }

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
    player_keys::kCurrentWeekUnlock(kEvent).Set(1);

    // Back to the event: the next tap collects week 0's reward, then the scene comes back.
    ASSERT_TRUE(eng::SceneManager::LoadScene(kEvent));
    ASSERT_TRUE(RunUntil([this] { return InScene(kEvent) && EventController::ins.Get(); }, 300));
    Frames(30);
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
}

}  // namespace
