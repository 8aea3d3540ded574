// game --custom FILE: each built-in song's mixed audio, taken as a player's own file, is
// analysed and played by itself with no miss; a file that cannot be played ends with its
// message and exit status 2; a file with no onsets plays out and ends.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/builtin_songs.h"
#include "support/audio_file.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out, err;
};

GameRun RunGame(const test_support::ScratchFolder& folder, const std::string& args) {
    const fs::path out = folder / "stdout", err = folder / "stderr";
    const std::string command = std::string("\"") + GAME_EXECUTABLE + "\" --data-dir \"" +
                                (folder / "data").string() + "\" " + args + " >\"" + out.string() +
                                "\" 2>\"" + err.string() + "\"";
    GameRun r;
    const int status = std::system(command.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto read = [](const fs::path& p) {
        std::string s;
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
            std::fclose(f);
        }
        return s;
    };
    r.out = read(out);
    r.err = read(err);
    return r;
}

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// The song's tracks summed into one WAV file, as a player would have the song.
bool WriteMix(const std::string& id, const fs::path& to) {
    const fs::path dir = fs::path(GAME_BUILT_CONTENT_DIR) / "MusicData";
    std::vector<fs::path> tracks;
    if (fs::exists(dir / (id + "_Inst.mp3"))) tracks = {dir / (id + "_Inst.mp3"), dir / (id + "_Voices.mp3")};
    else tracks = {dir / (id + ".mp3")};
    std::vector<float> sum;
    SF_INFO format{};
    for (const auto& t : tracks) {
        SF_INFO info{};
        SNDFILE* f = sf_open(t.c_str(), SFM_READ, &info);
        if (!f) return false;
        std::vector<float> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
        sf_readf_float(f, pcm.data(), info.frames);
        sf_close(f);
        if (sum.size() < pcm.size()) sum.resize(pcm.size());
        for (size_t i = 0; i < pcm.size(); ++i) sum[i] += pcm[i];
        format = info;
    }
    return test_support::WriteAudioFile(to, sum, format.channels, format.samplerate);
}

class CustomSongProgramTest : public testing::TestWithParam<std::string> {};

TEST_P(CustomSongProgramTest, ABuiltInSongsMixPlaysByItselfWithNoMiss) {
    test_support::ScratchFolder folder;
    const fs::path mix = folder / (GetParam() + " mix.wav");
    ASSERT_TRUE(WriteMix(GetParam(), mix));
    const GameRun r = RunGame(folder, "--headless --autoplay --custom " + Quoted(mix));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto line = r.out.substr(0, r.out.find('\n'));
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j.value("song", ""), mix.filename().string());
    EXPECT_GT(j.value("onsets", 0), 20);
    EXPECT_GT(j.value("judgedCount", 0), 10);
    EXPECT_EQ(j.value("misses", -1), 0);
    EXPECT_TRUE(j.value("won", false));
    EXPECT_NE(r.err.find("Analysing"), std::string::npos) << "a progress line while analysing";
}

std::vector<std::string> Songs() {
    std::vector<std::string> ids{std::string(core::kTutorialSongId)};
    for (auto id : core::kBuiltinSongIds) ids.emplace_back(id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(BuiltInSongs, CustomSongProgramTest, testing::ValuesIn(Songs()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(CustomSongProgram, AFileThatCannotBePlayedEndsWithItsMessageAndStatus2) {
    test_support::ScratchFolder folder;
    const fs::path text = folder / "notes.txt";
    std::FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("not a song\n", f);
    std::fclose(f);
    const std::pair<fs::path, const char*> cases[] = {
        {folder / "missing.mp3", "no such file"}, {text, "not an audio file"}, {folder.path(), "not a regular file"}};
    for (const auto& [path, says] : cases) {
        const GameRun r = RunGame(folder, "--headless --autoplay --custom " + Quoted(path));
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_NE(r.err.find(path.string() + ": " + says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(CustomSongProgram, ASongWithNoOnsetsPlaysOutItsAudioAndEnds) {
    test_support::ScratchFolder folder;
    const fs::path quiet = folder / "quiet.wav";
    ASSERT_TRUE(test_support::WriteAudioFile(quiet, std::vector<float>(48000 * 6, 0.0f), 1, 48000));
    const GameRun r = RunGame(folder, "--headless --autoplay --custom " + Quoted(quiet));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j.value("onsets", -1), 0);
    EXPECT_EQ(j.value("judgedCount", -1), 0);
    EXPECT_TRUE(j.value("won", false)) << "the song ends with its audio";
    EXPECT_NE(r.err.find("tempo stays 120"), std::string::npos) << "no beat: 120, said";
}

}  // namespace
