// The two content checks: stage clips named after their stage, and every song's stage and
// chart among the built-in resources, as the log reports them.
#include "play/stage/catalogue_self_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "support/scratch_folder.h"

namespace {

std::vector<std::string> Lines(const eng::LogCapture& log, eng::LogLevel level) {
    std::vector<std::string> out;
    for (const auto& [l, text] : log.Lines())
        if (l == level) out.push_back(text);
    return out;
}

eng::AudioClipPtr Clip(const char* name) { return eng::AudioClip::FromPcm(name, {0.0f}, 1, 8000); }

TEST(ClipNames, AClipIsNamedAfterItsStageByItsNameUpToTheFirstUnderscore) {
    const struct {
        const char* clip;
        const char* stage;
        bool named;
    } cases[] = {
        {"Alpha_Inst", "Week2Alpha", true},   // alpha occurs in week2alpha
        {"Beta_Inst", "Week2Alpha", false},
        {"alpha", "Week2Alpha", true},        // without "_" the whole name counts
        {"WEEK2", "Week2Alpha", true},
        {"Week2Alpha_Voices_2", "week2alpha", true},
        {"gamma", "Week2Alpha", false},
        {"_Inst", "Week2Alpha", true},        // an empty head occurs anywhere
        {"nova-reyes_first-light_Inst", "nova-reyes_first-light", true},
        {"kip-lumen_neon-alley_Inst", "nova-reyes_first-light", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ClipNamedAfterStage(c.clip, c.stage), c.named) << c.clip << " on " << c.stage;
}

TEST(StageClipCheck, ReportsEachStageInOrderWithItsOwnName) {
    eng::Engine engine;
    struct Stage {
        const char* name;
        const char *inst, *voice;  // null: no clip
    } stages[] = {
        {"Week2Alpha", "Alpha_Inst", "Alpha_Voices"},
        {"Week2Alpha", "Beta_Inst", nullptr},
        {"Week3", nullptr, "Week3_Voices"},  // the voice is checked without an instrumental too
        {"Week4", "week4", "Gamma_Voices"},
        {"Week5", nullptr, nullptr},
    };
    MapDataUnitTest* check = eng::CreateObject("Check")->AddComponent<MapDataUnitTest>();
    for (const Stage& s : stages) {
        MapData* m = eng::CreateObject(s.name)->AddComponent<MapData>();
        if (s.inst) m->musicInst = Clip(s.inst);
        if (s.voice) m->musicVoice = Clip(s.voice);
        check->listMap.push_back(m->Self<MapData>());
    }
    eng::GameObject* gone = eng::CreateObject("Gone");
    check->listMap.push_back(gone->AddComponent<MapData>()->Self<MapData>());
    eng::Destroy(gone);  // a stage destroyed before the check is skipped

    eng::LogCapture log;
    engine.Frame(0.016f);  // the check runs when its scene starts
    EXPECT_EQ(Lines(log, eng::LogLevel::Info), (std::vector<std::string>{"TestAllMusicFileInMapData"}));
    EXPECT_EQ(Lines(log, eng::LogLevel::Error), (std::vector<std::string>{
                                                    "File nhac inst gan vao map bi sai ten Week2Alpha",
                                                    "Chua gan file nhac cho map Week3",
                                                    "File nhac voice gan vao map bi sai ten Week4",
                                                    "Chua gan file nhac cho map Week5",
                                                }));
}

// Songs against built-in resources of the test's own: stages "maps/stage-a", charts by file name.
class SongContentCheck : public ::testing::Test {
protected:
    void SetUp() override {
        Write("maps/stage-a.json", "{}");
        Write("Level/stage-a.json", "{}");
        Write("Level/stage-a-hard.json", "{}");
        Write("Level/shared.json", "{}");
        Write("Level/empty.json", "");
        eng::SetContentRoot(dir.path());
    }
    void TearDown() override { eng::SetContentRoot(GAME_BUILT_CONTENT_DIR); }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    static std::shared_ptr<Song> Make(const char* id, const char* fileId, bool inBuild) {
        auto s = std::make_shared<Song>();
        s->id = id;
        s->fileId = fileId;
        s->isIncludeInBuild = inBuild;
        return s;
    }
    test_support::ScratchFolder dir;
    eng::Engine engine;
};

TEST_F(SongContentCheck, ReportsAMissingStageOrChartOfEachSongThenThatItIsDone) {
    auto data = std::make_shared<SongData>();
    data->listSong = {
        Make("stage-a", "", true),          // both there
        Make("stage-b", "", true),          // neither
        Make("stage-c", "shared", true),    // its chart under its file name, no stage
        Make("stage-a", "empty", true),     // a chart without text
        Make("pack-song", "", false),       // its stage comes from a pack: only the chart counts
        Make("pack-song", "shared", false),
        Make("../maps/stage-a", "", true),  // an id that leaves the folder finds nothing
    };
    SongDataUnitTest* check = eng::CreateObject("Check")->AddComponent<SongDataUnitTest>();
    check->songData = data;
    eng::LogCapture log;
    engine.Frame(0.016f);
    EXPECT_EQ(Lines(log, eng::LogLevel::Error), (std::vector<std::string>{
                                                    "Thieu map trong build stage-b",
                                                    "Thieu level trong build stage-b",
                                                    "Thieu map trong build stage-c",
                                                    "Thieu level trong build stage-a",
                                                    "Thieu level trong build pack-song",
                                                    "Thieu map trong build ../maps/stage-a",
                                                    "Thieu level trong build ../maps/stage-a",
                                                }));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().second, "Hoan thanh unit test songData");
    // The chart of another difficulty has its own file name.
    EXPECT_TRUE(SongContentProblems(*data->listSong[0], DifficultMode::hard).empty());
    EXPECT_EQ(SongContentProblems(*data->listSong[0], DifficultMode::easy),
              (std::vector<std::string>{"Thieu level trong build stage-a"}));
}

}  // namespace
