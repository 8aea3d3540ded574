// The game's own content checks over everything shipped: every song has its stage and a chart
// at each difficulty that the chart loader reads, and the audio each stage plays is named
// after it. A failure lists what the checks logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "catalogue/chart_data.h"
#include "catalogue/song.h"
#include "engine/engine.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/template/template.h"
#include "play/stage/catalogue_self_test.h"
#include "play/stage/stage_components.h"
#include "support/shipped_packs.h"

namespace {

std::string Errors(const eng::LogCapture& log) {
    std::string out;
    for (const auto& [level, text] : log.Lines())
        if (level == eng::LogLevel::Error) out += "\n  " + text;
    return out;
}

std::shared_ptr<const SongData> Catalogue() {
    auto songs = LoadSongData("Catalogue/main");
    return songs && !songs->listSong.empty() ? std::make_shared<SongData>(std::move(*songs)) : nullptr;
}

TEST(ShippedCatalogue, EverySongHasItsStageAndAChartAtEachDifficultyThatLoads) {
    eng::Engine engine;
    const auto catalogue = Catalogue();
    ASSERT_TRUE(catalogue);
    eng::LogCapture log;
    eng::CreateObject("Check")->AddComponent<SongDataUnitTest>()->songData = catalogue;
    engine.Frame(0.016f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Hoan thanh unit test songData"));
    EXPECT_EQ(Errors(log), "");

    for (const auto& song : catalogue->listSong) {
        for (DifficultMode mode : {DifficultMode::easy, DifficultMode::normal, DifficultMode::hard}) {
            SCOPED_TRACE(song->id + " " + std::string(DifficultModeName(mode)));
            EXPECT_EQ(SongContentProblems(*song, mode), std::vector<std::string>{});
            const ChartLoadResult r = LoadChart(song->id, ChartFileName(song->GetFileName(), mode), mode);
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.source, ChartOrigin::BuiltIn);
            EXPECT_GT(r.chart.numNote, 0);
        }
    }
}

TEST(ShippedCatalogue, TheAudioOfEveryStageIsNamedAfterIt) {
    eng::Engine engine;
    RegisterStageComponents();
    RegisterDialogReaders();
    test_support::MountShippedPacks();  // the stages of pack weeks too
    const auto catalogue = Catalogue();
    ASSERT_TRUE(catalogue);
    MapDataUnitTest* check = eng::CreateObject("Check")->AddComponent<MapDataUnitTest>();
    for (const auto& song : catalogue->listSong) {
        SCOPED_TRACE(song->id);
        eng::InstantiateResult r = eng::Instantiate("maps/" + song->id, nullptr);
        ASSERT_TRUE(r.object) << r.error;
        MapData* stage = r.object->GetComponent<MapData>();
        ASSERT_TRUE(stage);
        EXPECT_EQ(r.object->name(), song->id);
        // The shipped stages carry no clips of their own: play loads the song's tracks from
        // MusicData by its file names, so those are the clips the stage plays.
        auto track = [](const std::string& name) {
            EXPECT_TRUE(eng::ResolveResource("MusicData/" + name + ".mp3")) << name;
            return eng::AudioClip::FromPcm(name, {0.0f}, 1, 8000);
        };
        if (!stage->musicInst) stage->musicInst = track(song->GetInstFileName());
        if (!stage->musicVoice && song->hasVocal) stage->musicVoice = track(song->GetVoiceFileName());
        check->listMap.push_back(stage->Self<MapData>());
    }
    eng::LogCapture log;
    engine.Frame(0.016f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "TestAllMusicFileInMapData"));
    EXPECT_EQ(Errors(log), "");
}

}  // namespace
