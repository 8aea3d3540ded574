// The testers' toggles: what "kc" and "sc" do to play, and that starting the component hides
// the scene's test objects and leaves one command of each name.
#include "play/session/debug_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/level_controller.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/debug_console.h"
#include "engine/store/settings.h"
#include "play/session/game_controller.h"

namespace {

// Runs the debug console commands "kc" and "sc" as a tester would type them and checks the flags
// they change. The console and GameController::notDie are static, so they outlive a single test:
// SetUp and TearDown both reset them, and no test depends on the one before it. Each test calls
// Make to get a started DebugList before it executes a command.
class DebugListTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetSettings(nullptr);
        eng::DebugConsole::Clear();
        eng::DebugConsole::SetEnabled(true);
        GameController::notDie = false;
    }
    void TearDown() override {
        eng::DebugConsole::Clear();
        eng::DebugConsole::SetEnabled(false);
        GameController::notDie = false;
    }
    // The test object goes into the list before the frame runs, because the component does its
    // starting work during that frame. The returned object lets a caller check that it was hidden.
    eng::GameObject* Make() {
        eng::GameObject* test = eng::CreateObject("TestOnly");
        auto* list = eng::CreateObject("DebugList")->AddComponent<DebugList>();
        list->testObjects.push_back(test->Self());
        engine.Frame(1.0f / 60);
        return test;
    }
    eng::Engine engine;
};

TEST_F(DebugListTest, KcSetsTheNoDeathFlagFromTheSignOfItsValue) {
    Make();
    // The rows run in order on one flag, so a refused line must leave the value of the row before
    // it: "kc nope" follows "kc 12" and stays true, a bare "kc" follows "kc -30" and stays false.
    // Zero counts as on.
    const struct {
        const char* line;
        bool ran;
        bool notDie;
    } steps[] = {
        {"kc 0", true, true},    {"kc -1", true, false}, {"kc 12", true, true},
        {"kc nope", false, true},  // refused: the flag keeps its value
        {"kc -30", true, false}, {"kc", false, false},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(eng::DebugConsole::Execute(s.line), s.ran) << s.line;
        EXPECT_EQ(GameController::notDie, s.notDie) << s.line;
    }
}

TEST_F(DebugListTest, ScFlipsTheSwapFlagAndTwiceRestoresIt) {
    auto catalogue = std::make_shared<SongData>();
    eng::CreateObject("LevelController")->AddComponent<LevelController>(catalogue);
    Make();
    ASSERT_NE(LevelController::ins.Get(), nullptr);
    EXPECT_FALSE(LevelController::ins->isSwapCharacter);
    EXPECT_TRUE(eng::DebugConsole::Execute("sc"));
    EXPECT_TRUE(LevelController::ins->isSwapCharacter);
    EXPECT_TRUE(eng::DebugConsole::Execute("sc"));
    EXPECT_FALSE(LevelController::ins->isSwapCharacter);
}

TEST_F(DebugListTest, StartingHidesTheTestObjectsAndAStartAgainReplacesTheCommands) {
    EXPECT_FALSE(Make()->activeSelf());
    // An empty scene is enough here: the second Make supplies its own DebugList, which registers
    // both names again.
    eng::SceneManager::RegisterScene("Again", [](eng::Scene&) {});
    ASSERT_TRUE(eng::SceneManager::LoadScene("Again"));
    engine.Frame(1.0f / 60);
    Make();
    int kc = 0, sc = 0;
    for (const auto& c : eng::DebugConsole::Commands()) {
        kc += c.name == "kc";
        sc += c.name == "sc";
        if (c.name == "kc") EXPECT_EQ(c.description, "Khong chet");
        if (c.name == "sc") EXPECT_EQ(c.description, "Swap Character");
    }
    EXPECT_EQ(kc, 1);
    EXPECT_EQ(sc, 1);
    // The flag is still false from SetUp, so turning true shows that the one remaining command
    // works.
    EXPECT_TRUE(eng::DebugConsole::Execute("kc 0"));
    EXPECT_TRUE(GameController::notDie);
}

}  // namespace
