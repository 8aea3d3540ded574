/*
 * Runs LevelController as a live engine component and checks what it does beyond the song rules:
 * claiming the single instance, answering for WorkingSongs, rebuilding on the remote config event
 * and registering debug commands. The instance, debug console, settings and constants are global,
 * so the fixture resets the last three around each test. A test that needs a fresh controller
 * destroys the current one first, because a second one does not replace it.
 */
#include "catalogue/level_controller.h"
#include "catalogue/working_songs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "core/remote_config_events.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/debug_console.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"
#include "level_test_support.h"

namespace {

using level_test::Catalogue;
using level_test::Ids;
using Strings = std::vector<std::string>;

// Stands in for the game scene and counts reload requests. It is a Component so that it can sit on
// an object and be stored in GameStatic's gameController handle.
class FakeGame : public eng::Component, public IGameSceneController {
public:
    void ReloadScene() override { ++reloads; }
    int reloads = 0;
};

class LevelControllerTest : public ::testing::Test {
protected:
    // The console starts switched off because a controller looks at that flag when it is created,
    // not later.
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        eng::DebugConsole::Clear();
        eng::DebugConsole::SetEnabled(false);
    }
    void TearDown() override {
        eng::DebugConsole::Clear();
        eng::DebugConsole::SetEnabled(false);
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }
    // The engine owns the result. When an instance already exists, the returned component is the
    // duplicate, already marked destroyed.
    LevelController* Make(std::shared_ptr<SongData> main, std::shared_ptr<SongData> event = nullptr) {
        return eng::CreateObject("LevelController")
            ->AddComponent<LevelController>(std::move(main), std::move(event));
    }
    // Weeks 0: a b | 1: c d | 2: e
    std::shared_ptr<SongData> Main() {
        // With the default week order the list keeps this sequence, so index 2 is c, the first
        // song of week 1, and the last index is 4.
        return Catalogue({{"a", 0}, {"b", 0}, {"c", 1}, {"d", 1}, {"e", 2}});
    }
    eng::Engine engine;
};

TEST_F(LevelControllerTest, TheFirstInstanceWinsAndTakesALaterEventCatalogue) {
    LevelController* first = Make(Main());
    ASSERT_EQ(LevelController::ins.Get(), first);
    EXPECT_EQ(Ids(first->listSong), (Strings{"a", "b", "c", "d", "e"})) << "built on creation";

    auto event = Catalogue({{"x", 0}});
    LevelController* second = Make(nullptr, event);
    EXPECT_EQ(LevelController::ins.Get(), first);
    EXPECT_TRUE(second->destroyed());
    EXPECT_EQ(first->eventSongData, event);

    // A copy without an event catalogue leaves the instance's one alone.
    Make(nullptr);
    EXPECT_EQ(first->eventSongData, event);

    eng::SceneManager::RegisterScene("Next", [](eng::Scene&) {});
    ASSERT_TRUE(eng::SceneManager::LoadScene("Next"));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(LevelController::ins.Get(), first) << "kept across scene changes";

    eng::Destroy(&first->gameObject());
    // The handle turns false straight after Destroy, with no frame in between.
    EXPECT_FALSE(LevelController::ins);
}

TEST_F(LevelControllerTest, ItIsTheSourceOfTheWorkingSongs) {
    LevelController* lc = Make(Main());
    // Records are compared by pointer, so WorkingSongs must hand out the controller's own entries.
    EXPECT_EQ(WorkingSongs::getSongByID("c"), lc->listSong[2]);
    EXPECT_EQ(WorkingSongs::getPreviousSong("c"), lc->listSong[1]);
    eng::Destroy(&lc->gameObject());
    EXPECT_EQ(WorkingSongs::getSongByID("c"), nullptr);
}

TEST_F(LevelControllerTest, RemoteValuesRebuildTheListWhicheverCameFirst) {
    RemoteConfigEvents::Loaded().Raise();  // before any level catalogue: nobody listens
    LevelController* lc = Make(Main());
    // Digits are one-based weeks read left to right: 3 takes week 2 (e), 1 takes week 0 (a b) and
    // 2 takes week 1 (c d).
    GameConstants::SDWEEKSRT = 312;
    RemoteConfigEvents::Loaded().Raise();
    EXPECT_EQ(Ids(lc->listSong), (Strings{"e", "a", "b", "c", "d"}));
    eng::Destroy(&lc->gameObject());
    RemoteConfigEvents::Loaded().Raise();  // gone: no one to call
    EXPECT_FALSE(RemoteConfigEvents::Loaded().HasSubscribers());
}

TEST_F(LevelControllerTest, DebugCommandsExistOnlyWithTheDebugFlag) {
    Make(Main());
    EXPECT_FALSE(eng::DebugConsole::Has("cl"));
    // Without this the next Make would produce a duplicate that is destroyed at once.
    eng::Destroy(&LevelController::ins->gameObject());

    eng::DebugConsole::SetEnabled(true);
    LevelController* lc = Make(Main());
    Strings names, descriptions;
    for (auto& c : eng::DebugConsole::Commands()) {
        names.push_back(c.name);
        descriptions.push_back(c.description);
    }
    EXPECT_EQ(names, (Strings{"cl", "cli", "cw", "nl", "uw"}));
    EXPECT_EQ(descriptions,
              (Strings{"Change level", "Change level id", "Change week", "Next level", "Unlock week"}));
    eng::Destroy(&lc->gameObject());
    EXPECT_TRUE(eng::DebugConsole::Commands().empty()) << "removed with the instance";
}

TEST_F(LevelControllerTest, DebugCommandsChangeTheLevelAndReloadTheGame) {
    eng::DebugConsole::SetEnabled(true);
    LevelController* lc = Make(Main());
    auto* holder = eng::CreateObject("holder")->AddComponent<GameStatic>();
    auto* game = eng::CreateObject("game")->AddComponent<FakeGame>();
    // The commands reach the game scene through this holder, so it must be filled before a reload
    // can be counted.
    holder->gameController = game->Self<eng::Component>();

    struct Case {
        const char* line;
        int indexBefore;
        int indexAfter;
        bool reloads;
    };
    const Case cases[] = {
        {"cl 3", 0, 3, true},
        {"cl 5", 1, 1, false},   // past the end
        {"cl -1", 1, 1, false},
        {"nl", 2, 3, true},
        {"nl", 4, 4, false},     // already the last
        {"cw 1", 0, 2, true},    // the week's first song
        {"cw 9", 1, 1, false},   // no such week
        {"cli d", 0, 3, true},
        {"cli zz", 3, 0, false}, // unknown: the first song, no reload
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        lc->currentSongId = c.indexBefore;
        // The counter runs on across cases, so only the difference belongs to this command.
        const int before = game->reloads;
        eng::LogCapture log;
        eng::DebugConsole::Execute(c.line);
        EXPECT_EQ(lc->currentSongId, c.indexAfter);
        EXPECT_EQ(game->reloads - before, c.reloads ? 1 : 0);
        if (std::string(c.line) == "cli zz") {
            EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Can not find level id zz"));
        }
    }

    lc->eventId = "ev";
    EXPECT_TRUE(eng::DebugConsole::Execute("uw 4"));
    EXPECT_EQ(player_keys::kCurrentWeekUnlock("ev").Get(), 4);
    // A negative week is refused and the stored 4 stays.
    eng::DebugConsole::Execute("uw -1");
    EXPECT_EQ(player_keys::kCurrentWeekUnlock("ev").Get(), 4);

    // Without a game scene the level still changes; nothing to reload.
    eng::Destroy(&game->gameObject());
    // The holder still has its handle to the destroyed game here, and the command must cope with
    // that.
    EXPECT_TRUE(eng::DebugConsole::Execute("cl 2"));
    EXPECT_EQ(lc->currentSongId, 2);
}

}  // namespace
