// Whether a song's chart and audio are on the device, and the preparation before a song is
// played: ready songs go on, a missing chart or audio ends the wait with the reason.
#include "audio/song_availability.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/loading_overlay.h"
#include "engine/store/files.h"
#include "support/scene_flow_fakes.h"
#include "support/scratch_folder.h"

namespace {

// The fixed flags make the song locked, offline and with song data, so PlaySong has to check for
// its files.
Song MakeSong(std::string id, std::string fileId = "", bool vocal = true) {
    return Song(std::move(id), std::move(fileId), "Name", "Singer", false, false, true, vocal);
}

// Chart files that "exist" by name, in the data folder or built in.
class FakeCharts final : public ChartSource {
public:
    // Entries are matched as whole strings. Paths in the data folder begin with a slash and end in
    // .json, while built-in names have neither.
    std::set<std::string> dataFiles, builtIn;
    const std::vector<std::string>* StageCharts() const override { return nullptr; }
    std::optional<std::string> DataFile(const std::string& path) const override {
        // The text is just an empty JSON object, since these tests depend on whether a chart is
        // found and not on what it holds.
        return dataFiles.count(path) ? std::optional<std::string>("{}") : std::nullopt;
    }
    std::optional<std::string> BuiltIn(const std::string& path, std::string*) const override {
        return builtIn.count(path) ? std::optional<std::string>("{}") : std::nullopt;
    }
};

TEST(SongAvailability, AChartIsFoundWhereTheChartLoaderLooksForTheChosenDifficulty) {
    FakeCharts charts;
    charts.dataFiles = {"/downloaded-hard.json", "/shared-file.json"};
    charts.builtIn = {"Level/tutorial-easy"};
    struct Case {
        Song song;
        DifficultMode difficulty;
        bool expected;
    };
    // The first id is in neither set of the fake, so its chart has to be found by another route.
    // For "downloaded", hard looks for /downloaded-hard.json, which is listed, while normal looks
    // for /downloaded.json, which is not.
    const Case cases[] = {
        {MakeSong("NOVA-REYES_first-light"), DifficultMode::hard, true},  // built in, letter case aside
        {MakeSong("downloaded"), DifficultMode::hard, true},
        {MakeSong("downloaded"), DifficultMode::normal, false},
        {MakeSong("other", "shared-file"), DifficultMode::normal, true},  // by its file id
        {MakeSong("tutorial"), DifficultMode::easy, true},
        {MakeSong("tutorial"), DifficultMode::hard, false},
        {MakeSong("../downloaded-hard"), DifficultMode::normal, false},  // never a path
        {MakeSong("x", "../shared-file"), DifficultMode::normal, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasSongData(c.song, c.difficulty, charts), c.expected)
            << c.song.id << " / " << c.song.fileId << " at " << DifficultModeName(c.difficulty);
}

TEST(SongAvailability, TheAudioIsTheInstrumentalInTheDataFolder) {
    test_support::ScratchFolder data;
    eng::SetDataFolder(data.path());
    // The folder must exist first, because opening an ofstream does not create missing
    // directories.
    std::filesystem::create_directories(data / "MusicData");
    std::ofstream(data / "MusicData" / "mine_Inst.mp3") << "x";
    std::ofstream(data / "MusicData" / "solo.mp3") << "x";
    EXPECT_TRUE(HasSongAudioFile(MakeSong("mine")));
    EXPECT_FALSE(HasSongAudioFile(MakeSong("solo")));  // with vocals it is solo_Inst
    EXPECT_TRUE(HasSongAudioFile(MakeSong("solo", "", false)));
    EXPECT_TRUE(HasSongAudioFile(MakeSong("other", "mine")));
    EXPECT_FALSE(HasSongAudioFile(MakeSong("..", "")));
    EXPECT_FALSE(HasSongAudioFile(MakeSong("absent")));
}

// Answers the file questions from preset flags and counts how often the package is asked. The
// counter is mutable because the overridden method is const.
class ScriptedChecks final : public SongFileChecks {
public:
    bool chart = true, dataAudio = true, packageAudio = true;
    mutable int packageProbes = 0;
    bool Chart(const Song&, DifficultMode) const override { return chart; }
    bool AudioInDataFolder(const Song&) const override { return dataAudio; }
    bool AudioInPackage(const Song&) const override {
        ++packageProbes;
        return packageAudio;
    }
};

// The probe counts pin down when the package is searched: only if the data folder lacks the audio.
// With both missing it is still probed once, so a missing chart does not stop the audio check, yet
// the chart is the reason reported.
TEST(SongAvailability, PlaySongGoesOnWhenReadyAndEndsWithTheReasonWhenSomethingIsMissing) {
    struct Case {
        const char* name;
        bool chart, dataAudio, packageAudio;
        SongReadiness expected;
        int probes;
    };
    const Case cases[] = {
        {"ready", true, true, true, SongReadiness::Ready, 0},
        {"audio only in the package", true, false, true, SongReadiness::Ready, 1},
        {"missing chart", false, true, true, SongReadiness::MissingChart, 0},
        {"missing audio", true, false, false, SongReadiness::MissingAudio, 1},
        {"missing both", false, false, false, SongReadiness::MissingChart, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::RecordingOverlay overlay;
        // The provider refers to an overlay that lives for one pass of the loop, so it is removed
        // at the end of the pass.
        eng::SetLoadingOverlayProvider([&overlay] { return &overlay; });
        ScriptedChecks checks;
        checks.chart = c.chart;
        checks.dataAudio = c.dataAudio;
        checks.packageAudio = c.packageAudio;
        int ready = 0;
        std::vector<std::string> failures;
        // Both callbacks write to locals that are checked right after the return, so the outcome
        // must be delivered during the call itself.
        const SongReadiness got = PlaySong(MakeSong("song"), DifficultMode::normal, [&] { ++ready; },
                                           [&](const std::string& why) { failures.push_back(why); }, checks);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(checks.packageProbes, c.probes);
        EXPECT_EQ(ready, c.expected == SongReadiness::Ready ? 1 : 0);
        // Exactly one of the two callbacks runs, and it runs once: success leaves no failure text,
        // and a failure leaves the ready count at 0.
        EXPECT_EQ(failures.size(), c.expected == SongReadiness::Ready ? 0u : 1u);
        if (!failures.empty()) EXPECT_NE(failures[0].find("\"song\""), std::string::npos) << failures[0];
        // Never left covering the screen.
        EXPECT_EQ(overlay.calls, (std::vector<std::string>{"start", "end"}));
        eng::SetLoadingOverlayProvider(nullptr);
    }
}

// Every check answers no, yet the song is Ready, because it is online and has no song data. The
// probe count of 0 shows that the package is not even searched for its audio.
TEST(SongAvailability, ASongFromTheNetworkOrWithoutChartDataNeedsNoFile) {
    ScriptedChecks nothing;
    nothing.chart = nothing.dataAudio = nothing.packageAudio = false;
    Song online = MakeSong("online");
    online.IsOnline = true;
    online.hasSongData = false;
    int ready = 0;
    // The failure callback is left empty, as a song that is ready has no reason to report.
    EXPECT_EQ(PlaySong(online, DifficultMode::hard, [&] { ++ready; }, {}, nothing), SongReadiness::Ready);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(nothing.packageProbes, 0);
}

}  // namespace
