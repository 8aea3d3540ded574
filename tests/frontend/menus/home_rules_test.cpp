// The title screen's rules: what its start does, in order, and where the start button leads
// for each stored game-start count.
#include "frontend/home/home_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/play_counter.h"
#include "engine/store/settings.h"
#include "support/recording_settings.h"

namespace {

// Operations that write down what the screen asks of them, in order.
struct RecordingHome {
    // One list for all the operations, so a test can check the order between different kinds of
    // call and not only that each was made.
    std::vector<std::string> calls;
    // The callables keep a pointer to this recorder, so it has to stay where it is for as long as
    // rules built from them may call it.
    HomeOps Ops() {
        auto note = [this](std::string what) { return [this, what] { calls.push_back(what); }; };
        return {.playMusic = [this](const std::string& n) { calls.push_back("music " + n); },
                .playSound = [this](const std::string& n) { calls.push_back("sfx " + n); },
                .startLoading = note("start loading"),
                .endLoading = note("end loading"),
                .applySetting = note("apply setting"),
                .log = [this](const std::string& line) { calls.push_back(line); },
                .showUpdateNotice = note("update notice")};
    }
};

class HomeRulesTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::InstallRecordingSettings(); }
    void TearDown() override { eng::SetSettings(nullptr); }
    // Declared before rules, whose initialiser calls services.Ops(): members are built in this
    // order.
    RecordingHome services;
    HomeRules rules{services.Ops()};
};

TEST_F(HomeRulesTest, EachOpeningCountsOnceAndTheStartLeadsIntoPlayOnlyAtTheFirst) {
    // The scene is asked for after the opening has been counted: nothing stored, or 0, becomes 1
    // and leads to Game, while a stored 1 becomes 2 and leads to ModeSelect.
    const struct {
        std::optional<int> stored;
        int afterOpening;
        const char* scene;
    } cases[] = {{std::nullopt, 1, "Game"}, {0, 1, "Game"}, {1, 2, "ModeSelect"}, {2, 3, "ModeSelect"},
                 {40, 41, "ModeSelect"}};
    for (const auto& c : cases) {
        // The passes share one store, so clearing it keeps one case's count out of the next.
        eng::Settings().DeleteAll();
        if (c.stored) PlayCounter::SetPlayGameCount(*c.stored);
        RecordingHome home;
        HomeRules screen(home.Ops());
        screen.OnScreenStart();
        EXPECT_EQ(PlayCounter::GetPlayGameCount(), c.afterOpening);
        EXPECT_EQ(HomeRules::SceneToLoad(), c.scene) << "stored " << c.stored.value_or(-1);
    }
}

TEST_F(HomeRulesTest, TheScreenStartPlaysTheMenuMusicUncoversAndAppliesTheSettingInOrder) {
    rules.OnScreenStart();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"music menuTheme", "end loading", "apply setting",
                                                        "Quality setting Default", "update notice"}));
}

TEST_F(HomeRulesTest, ASecondTapWhileTheFirstIsOnItsWayStartsNothing) {
    rules.OnScreenStart();
    services.calls.clear();
    EXPECT_TRUE(rules.EnterGame());
    // The first tap holds the button until EnterFailed, so this one adds neither a sound nor a
    // second load to the list.
    EXPECT_FALSE(rules.EnterGame());
    EXPECT_EQ(services.calls, (std::vector<std::string>{"sfx confirmMenu", "start loading"}));
    // A load that did not happen gives the button back.
    rules.EnterFailed();
    EXPECT_TRUE(rules.EnterGame());
}

}  // namespace

// Outside the fixture, so it installs and removes the store itself. With every operation left
// unset, the start and the tap must still run through.
TEST(HomeRulesWithoutOps, StartsAndTapsWithNothingToCall) {
    test_support::InstallRecordingSettings();
    HomeRules rules{HomeOps{}};
    rules.OnScreenStart();
    EXPECT_TRUE(rules.EnterGame());
    EXPECT_EQ(HomeRules::SceneToLoad(), "Game");
    eng::SetSettings(nullptr);
}
