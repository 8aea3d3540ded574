// The autoplay command: every built-in song plays to its end by itself, and the game program's
// song commands print what they should and fail the way they should.
#include "autoplay.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/chart_data.h"
#include "core/game_constants.h"
#include "core/player_data.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "support/scratch_folder.h"

namespace {

// Player notes of a chart as spawning sides them: must-hit sections, flipped by the song's data
// swap (the character swap is off), within the chart's note count.
int PlayerNotes(const ChartData& chart, bool isDataSwap) {
    // The increment stands left of the &&, so every section uses up one of the chart's numNote
    // places, whichever side it belongs to. With numNote 4 and sections player, opponent, player,
    // player the result is 3, or 1 when isDataSwap is set; a fifth section would count for neither
    // side.
    int spawned = 0, player = 0;
    for (const auto& segment : chart.segments)
        for (const auto& group : segment.notes)
            for (const auto& section : group)
                if (spawned++ < chart.numNote && section.mustHitSection != isDataSwap) ++player;
    return player;
}

// Gives each test default constants, a data folder of its own and settings held in memory, so that
// a score or constant left by one test cannot decide the outcome of another.
class AutoplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The constants are reached without an object and so are shared by the tests of one
        // process. They are reset both here and in TearDown, which covers whatever ran before as
        // well as whatever runs next.
        GameConstants::ResetToDefaults();
        eng::SetDataFolder(data.path());
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
    }
    void TearDown() override {
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so the path handed
    // to SetDataFolder belongs to a living object for the whole test body.
    test_support::ScratchFolder data;
};

// One difficulty per test, so a parallel test run spreads them.
class BuiltInSongsTest : public AutoplayTest, public testing::WithParamInterface<DifficultMode> {};

// Counts the player notes straight from the chart, then lets the bot play the song in this process
// and compares. The expected number therefore comes from the chart data and not from the run's own
// tally.
TEST_P(BuiltInSongsTest, EveryBuiltInSongEndsWithEveryPlayerNotePerfect) {
    const DifficultMode mode = GetParam();
    auto catalogue = LoadSongData("Catalogue/main");
    ASSERT_TRUE(catalogue);
    // An empty catalogue would skip the loop and pass with nothing checked, so a minimum size is
    // demanded first.
    ASSERT_GT(catalogue->listSong.size(), 20u);
    for (const auto& song : catalogue->listSong) {
        SCOPED_TRACE(song->id + " " + std::string(DifficultModeName(mode)));
        const ChartLoadResult chart =
            LoadChart(song->id, ChartFileName(song->GetFileName(), mode), mode);
        ASSERT_TRUE(chart.ok);
        const int playerNotes = PlayerNotes(chart.chart, song->isDataSwap);
        // With no player notes the count checks below would compare 0 with 0 and hold for a run
        // that judged nothing.
        ASSERT_GT(playerNotes, 0);

        const AutoplayOutcome out = RunAutoplay(song->id, mode);
        ASSERT_TRUE(out.ok) << out.error;
        const AutoplayResult& r = out.result;
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.misses, 0);
        EXPECT_FLOAT_EQ(r.accuracy, 100.0f);
        // Both counts are needed: the first shows that each player note was hit perfectly, the
        // second that no further note, such as an opponent's, was judged beside them.
        EXPECT_EQ(r.perfectCount, playerNotes);
        EXPECT_EQ(r.judgedCount, playerNotes);
        EXPECT_FLOAT_EQ(r.perfectShare, 100.0f);
        EXPECT_GT(r.score, 0);
        // The score is read from the settings installed by SetUp. Each difficulty is a test with
        // its own MemorySettings, so a score stored for the same song at another difficulty cannot
        // stand in for this one.
        EXPECT_EQ(PlayerData::getHighScore(song->id), r.score) << "the won song's score is stored";
        EXPECT_FALSE(GameConstants::TEST_MODE) << "restored after the run";
    }
}

// The last argument turns the difficulty's name into the test's suffix. GoogleTest needs these
// suffixes to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllDifficulties, BuiltInSongsTest,
                         testing::Values(DifficultMode::easy, DifficultMode::normal,
                                         DifficultMode::hard),
                         [](const auto& info) { return std::string(DifficultModeName(info.param)); });

// Compares the whole string, so the order of the fields, the lack of spaces and the lower-case
// difficulty name are all part of what AutoplayJson must keep.
TEST(AutoplayJsonTest, OneLineWithEveryFieldAndHundredthsAsShown) {
    AutoplayResult r;
    r.song = "a-song";
    r.difficulty = DifficultMode::hard;
    r.score = 321;
    r.misses = 1;
    r.perfectCount = 2;
    r.judgedCount = 3;
    // 66.66 has no exact float; widened to double it is about 66.6600037. The expected text
    // therefore holds only if the value is rounded to hundredths before it is written.
    r.accuracy = 66.66f;
    r.perfectShare = 66.66f;
    r.health = 12;
    r.won = true;
    EXPECT_EQ(AutoplayJson(r),
              R"({"song":"a-song","difficulty":"hard","score":321,"misses":1,"perfectCount":2,)"
              R"("judgedCount":3,"accuracy":66.66,"perfectShare":66.66,"health":12,"won":true})");
}

// ---- The game program ----

struct GameRun {
    // Lies outside the 0 to 255 range of exit codes, so a run that gave no exit code cannot be
    // taken for one that did.
    int status = -1;
    std::string out, err;
};

// A file that cannot be read gives empty text, so a capture that was not written looks the same as
// a program that printed nothing.
std::string ReadAll(const std::filesystem::path& p) {
    return eng::ReadFile(p).value_or(std::string());
}

// Runs the real executable through the shell and collects both output streams from files in the
// folder. Each call overwrites the files of the call before, which is harmless because they are
// read before returning. The args text reaches the shell as it stands, so callers must quote paths
// themselves.
GameRun Game(const std::string& args, const test_support::ScratchFolder& folder) {
    const auto out = folder / "stdout.txt", err = folder / "stderr.txt";
    // The two assignments before the program name apply to this one child, and SDL's dummy drivers
    // need no display or sound device. The rest of the environment is inherited, which is how a
    // test can steer the program through XDG_DATA_HOME.
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                            std::string(GAME_EXECUTABLE) + "' " + args + " >'" + out.string() +
                            "' 2>'" + err.string() + "'";
    GameRun r;
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status and not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS takes the 2 out of it. Anything but a normal exit becomes -1, which
    // matches no status expected here.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

// A closing newline adds no extra entry: "a\nb\n" and "a\nb" both give two lines and empty text
// gives none. A blank line in between does count, so a size check notices it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class GameProgramTest : public testing::Test {
protected:
    // Already quoted for the shell. The folder is a level below the scratch folder, which keeps
    // the captured output and any content folders a test builds out of the program's own data.
    std::string DataDir() const { return "--data-dir '" + (data / "data").string() + "'"; }
    test_support::ScratchFolder data;
};

// The expected ids come from the same catalogue loaded in this process. Comparing whole vectors
// makes order, duplicates and any additional printed line count.
TEST_F(GameProgramTest, ListSongsPrintsTheCatalogueIdsOneALine) {
    const GameRun r = Game("--list-songs " + DataDir(), data);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto catalogue = LoadSongData("Catalogue/main");
    ASSERT_TRUE(catalogue);
    std::vector<std::string> ids;
    for (const auto& s : catalogue->listSong) ids.push_back(s->id);
    EXPECT_EQ(Lines(r.out), ids);
}

TEST_F(GameProgramTest, AutoplayPrintsOneJsonLineOfThePlay) {
    const GameRun r = Game("--headless --autoplay --song tutorial --difficulty easy " + DataDir(), data);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // Standard output must hold the result and nothing else, since a reader parses it as JSON;
    // progress or notes printed there would raise the line count.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["song"], "tutorial");
    EXPECT_EQ(j["difficulty"], "easy");
    EXPECT_EQ(j["misses"], 0);
    EXPECT_EQ(j["perfectCount"], j["judgedCount"]);
    EXPECT_GT(j["judgedCount"].get<int>(), 0);
    // The JSON library compares numbers by value across integer and floating types, so 100 and
    // 100.0 would both pass.
    EXPECT_EQ(j["accuracy"], 100.0);
    EXPECT_EQ(j["perfectShare"], 100.0);
    EXPECT_EQ(j["won"], true);
    for (const char* key : {"score", "health"}) EXPECT_TRUE(j[key].is_number_integer()) << key;
}

// Without --data-dir the bot's scores stay out of the player's folder, which it only reads
// for the remote values a plain run applies (here a larger health bar); with --data-dir
// they are kept there.
TEST_F(GameProgramTest, AutoplayKeepsItsScoresOutOfThePlayersFolderUnlessGivenOne) {
    const auto player = data / "home" / "fourlane-rhythm";
    std::filesystem::create_directories(player);
    // Raises the maximum health to 40, given as a string. A run that ends with more than 30 can
    // then only have picked up this file.
    eng::WriteFileAtomic(player / "remote-config.json", R"({"MAXHEL": "40"})");
    // The player's folder, as the program finds it by default.
    const char* was = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer getenv returned. Afterwards the
    // pointer itself serves only to tell a variable that was set from one that was not.
    const std::string saved = was ? was : "";
    setenv("XDG_DATA_HOME", (data / "home").c_str(), 1);
    struct Case {
        const char* what;
        std::string args;
        bool keptInPlayersFolder;
    } cases[] = {
        {"no data folder given", "", false},
        {"the player's folder given", "--data-dir '" + player.string() + "'", true},
    };
    // The order of the cases matters: the second run leaves settings.db in the player's folder,
    // and the first case expects that file to be absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun r = Game("--headless --autoplay --song tutorial --difficulty easy " + c.args, data);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(Lines(r.out).at(0));
        EXPECT_GT(j["health"].get<int>(), 30) << "above the default maximum: the remote values apply";
        EXPECT_EQ(std::filesystem::exists(player / "settings.db"), c.keptInPlayersFolder);
        // Comparing two booleans checks both directions: the note about a fresh folder must appear
        // when no folder was given and must be absent when one was.
        EXPECT_EQ(r.err.find("fresh folder") != std::string::npos, !c.keptInPlayersFolder) << r.err;
        // The fresh folder's own name: the clone and its test folders may be in the same place.
        const std::string fresh =
            (std::filesystem::temp_directory_path() / "fourlane-autoplay-").string();
        EXPECT_EQ(r.err.find(fresh) != std::string::npos, !c.keptInPlayersFolder) << r.err;
    }
    // A variable that was unset is removed again instead of being set to an empty string, since
    // the two are different states for later tests in this process.
    if (was) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

TEST_F(GameProgramTest, AnUnknownSongIsAClearErrorWithStatusTwo) {
    // The second id, pasted into a path below Level, would step out of that folder. It has to be
    // answered as an unknown song too, before any file is looked up under it.
    for (const char* song : {"no-such-song", "../tutorial"}) {
        SCOPED_TRACE(song);
        const GameRun r = Game(std::string("--headless --autoplay --song '") + song + "' " + DataDir(), data);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("Unknown song"), std::string::npos) << r.err;
    }
}

TEST_F(GameProgramTest, AChartThatDoesNotLoadIsAClearErrorWithStatusTwo) {
    // Content that lists the songs but holds none of their charts.
    const auto content = data / "content";
    std::filesystem::create_directories(content / "Catalogue");
    // With the catalogue in place the song is known, so the run gets past the "Unknown song" check
    // and fails at the chart, whose name without extension the message must give.
    std::filesystem::copy_file(std::filesystem::path(GAME_BUILT_CONTENT_DIR) / "Catalogue" / "main.json",
                               content / "Catalogue" / "main.json");
    const GameRun r = Game("--headless --autoplay --song tutorial --difficulty easy --content-dir '" +
                               content.string() + "' " + DataDir(),
                           data);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("The chart Level/tutorial-easy does not load"), std::string::npos) << r.err;
}

// The song's audio as a broken install or download leaves it: the run ends at once with the
// file named and what is wrong with it, in autoplay and in a plain headless run alike.
TEST_F(GameProgramTest, SongAudioThatCannotBePlayedIsAClearErrorWithStatusTwo) {
    const std::filesystem::path built(GAME_BUILT_CONTENT_DIR);
    struct Case {
        const char* name;
        std::optional<std::string> instrumental;  // the track's bytes; none: no file at all
        const char* error;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "MusicData/tutorial_Inst.mp3 is missing"},
        {"empty", "", "tutorial_Inst.mp3 is empty"},
        {"not audio", std::string(5000, 'x') + " a text file, not audio",
         "tutorial_Inst.mp3 is not audio the game can play"},
    };
    // Each case builds a complete small content folder in which the instrumental is the only thing
    // wrong, so the error cannot stem from the catalogue, the chart or the voices. Folders are
    // separate because copy_file fails when its target already exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = data / c.name;
        std::filesystem::create_directories(content / "Catalogue");
        std::filesystem::create_directories(content / "Level");
        std::filesystem::create_directories(content / "MusicData");
        std::filesystem::copy_file(built / "Catalogue" / "main.json", content / "Catalogue" / "main.json");
        std::filesystem::copy_file(built / "Level" / "tutorial-easy.json", content / "Level" / "tutorial-easy.json");
        std::filesystem::copy_file(built / "MusicData" / "tutorial_Voices.mp3",
                                   content / "MusicData" / "tutorial_Voices.mp3");
        // Asks whether there is a value, not whether the text is empty: the "empty" case still
        // writes a file of zero bytes, while "missing" writes none.
        if (c.instrumental) {
            ASSERT_TRUE(eng::WriteFileAtomic(content / "MusicData" / "tutorial_Inst.mp3", *c.instrumental));
        }
        const std::string common = "--headless --song tutorial --difficulty easy --content-dir '" +
                                   content.string() + "' " + DataDir();
        // The second run has no bot and would otherwise stop by itself after 600 frames, so status
        // 2 shows that the audio error ended it.
        for (const char* run : {"--autoplay", "--frames 600"}) {
            SCOPED_TRACE(run);
            const GameRun r = Game(common + " " + run, data);
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.out.empty()) << r.out;
            EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("possibly a pipe"), std::string::npos) << r.err;
        }
    }
}

TEST_F(GameProgramTest, NoContentFolderOrAnEmptyCatalogueIsAClearErrorWithStatusTwo) {
    const auto empty = data / "empty-catalogue";
    std::filesystem::create_directories(empty / "Catalogue");
    // Valid JSON with an empty list, so the refusal has to come from the number of songs and not
    // from a parse error.
    ASSERT_TRUE(eng::WriteFileAtomic(empty / "Catalogue" / "main.json", R"({"listSong": []})"));
    struct Case {
        std::filesystem::path content;
        const char* error;
    };
    const Case cases[] = {
        {data / "no-such-folder", "does not exist"},
        {empty, "holds no songs"},
    };
    // Listing is included because an empty catalogue would otherwise print no lines and exit with
    // 0, which looks like success.
    for (const Case& c : cases)
        for (const char* command : {"--list-songs", "--headless --autoplay --song tutorial", "--headless --frames 5"}) {
            SCOPED_TRACE(std::string(command) + " " + c.content.string());
            const GameRun r = Game(std::string(command) + " --content-dir '" + c.content.string() + "' " + DataDir(), data);
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        }
}

// A chart in the data folder under the song's chart name is the one played: three player notes
// and an opponent's.
TEST_F(GameProgramTest, AChartInTheDataFolderIsTheOnePlayed) {
    // Builds one group holding a single section with a single note, the nesting PlayerNotes walks.
    // The explicit json::array keeps the outer level a list, since a braced list of string-keyed
    // pairs would become an object.
    auto section = [](int num, int lane, bool player, float t) {
        return nlohmann::json::array({{{"num", num}, {"note_id", lane}, {"mustHitSection", player},
                                       {"length", 0.0}, {"size_y", 1.6}, {"start_time", t},
                                       {"notes", {{{"note_id", lane}, {"start_time", t},
                                                   {"length", 0.0}, {"vol", 1.0}, {"sub_size_y", 0.0}}}},
                                       {"extra_notes", nlohmann::json::array()}}});
    };
    // num_note is 4 because the opponent's section takes a place as well. By the count in
    // PlayerNotes, a 3 here would drop the section at 5.0 and leave two player notes.
    const nlohmann::json chart = {
        {"songName", "Own"}, {"singer", "Me"}, {"bpm", 100}, {"speed_offset", 0.0}, {"num_note", 4},
        {"min_length", 0}, {"max_length", 1000}, {"score_star_1", 1}, {"score_star_2", 2},
        {"score_star_3", 3},
        {"track_1", {{{"segment_name", "all"}, {"start_time", 0}, {"end_time", 9000}, {"speed", 1.0},
                      {"offset_time", 0},
                      {"notes", {section(1, 0, true, 2.0f), section(2, 1, false, 3.0f),
                                 section(3, 2, true, 4.0f), section(4, 3, true, 5.0f)}}}}},
    };
    std::string error;
    // The "-hard" ending has to agree with the difficulty passed below. A chart under another name
    // would not be picked up, and the count of three would fail.
    ASSERT_TRUE(eng::WriteFileAtomic(data / "data" / "nova-reyes_first-light-hard.json",
                                     chart.dump(), &error))
        << error;
    const GameRun r = Game("--headless --autoplay --song nova-reyes_first-light --difficulty hard " +
                           DataDir(),
                       data);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(Lines(r.out).at(0));
    EXPECT_EQ(j["judgedCount"], 3);
    EXPECT_EQ(j["perfectCount"], 3);
    EXPECT_EQ(j["won"], true);
}

// Content a broken install or download leaves that would otherwise play as a song with nothing
// to hit (and autoplay report a win): the run ends at once naming what is damaged.
TEST_F(GameProgramTest, DamagedContentIsAClearErrorInsteadOfAWin) {
    namespace fs = std::filesystem;
    const std::string song = "nova-reyes_first-light";
    // The three template cases share one message because the damage surfaces when the stage is
    // loaded. The two charts are well-formed JSON, so they must be refused for the notes they
    // yield; 1e300 fits a double but is far beyond the range of a float, about 3.4e38.
    const struct {
        const char* name;
        const char* file;  // under the content folder, or "data/" for the data folder
        std::string text;
        const char* error;
    } cases[] = {
        {"a truncated note template", "notes/default-note.json", "{\"name\": \"default-n",
         "Cannot load the stage \"maps/nova-reyes_first-light\""},
        {"a garbage singer template", "chars/default-bf.json", "\x7f\x45garbage",
         "Cannot load the stage \"maps/nova-reyes_first-light\""},
        {"a garbage stage template", "maps/nova-reyes_first-light.json", "[1, 2",
         "Cannot load the stage \"maps/nova-reyes_first-light\""},
        {"a chart of empty tracks", "Level/nova-reyes_first-light.json",
         R"({"bpm": 96, "num_note": 1, "track_1": [{"notes": []}]})",
         "The chart Level/nova-reyes_first-light has no notes"},
        {"a chart whose only note is far past the song", "data/nova-reyes_first-light.json",
         R"({"bpm": 96, "num_note": 1, "track_1": [{"notes": [[{"note_id": 1,
              "mustHitSection": true, "start_time": 1e300, "notes": [{"start_time": 1e300}]}]]}]})",
         "has no note before the song ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The built content, linked, with the one damaged file written in its own place.
        const fs::path content = data / c.name;
        // Hard links spare a full copy of the content per case but cannot cross file systems. The
        // error code keeps that failure from throwing, and an ordinary copy follows.
        std::error_code linked;
        fs::copy(GAME_BUILT_CONTENT_DIR, content,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
        if (linked) fs::copy(GAME_BUILT_CONTENT_DIR, content, fs::copy_options::recursive);
        const std::string file = c.file;
        // rfind with position 0 tests for a prefix. A "data/" name lands in the scratch folder's
        // data directory, the one DataDir() passes to the program; other names land in this case's
        // content folder.
        const fs::path damaged = file.rfind("data/", 0) == 0 ? data / file : content / file;
        fs::create_directories(damaged.parent_path());
        // Must come before the write: the file may be a hard link to the built content, and
        // changing it in place would damage the original for other tests. Removing it drops only
        // this name.
        fs::remove(damaged);
        ASSERT_TRUE(eng::WriteFileAtomic(damaged, c.text));
        const GameRun r = Game("--headless --autoplay --song " + song + " --content-dir '" +
                                   content.string() + "' " + DataDir(),
                               data);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        fs::remove_all(content);
        // A chart in the data folder takes precedence over the content's, so one left behind would
        // be played in a following case and hide the damage that case is about.
        fs::remove_all(data / "data");
    }
}

}  // namespace
