// game --custom FILE: each built-in song's mixed audio, taken as a player's own file, is
// analysed and played by itself with no miss; a file that cannot be played, or that gives no
// note, ends with its message and exit status 2; a click track plays alike at every rate.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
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

// Puts the data folder first and then the caller's arguments, runs the line through the shell and
// reads both streams back. Repeated calls with one folder share its data directory and overwrite
// the captured output. Callers pass --headless themselves.
GameRun RunGame(const test_support::ScratchFolder& folder, const std::string& args) {
    const fs::path out = folder / "stdout", err = folder / "stderr";
    const std::string command = std::string("\"") + GAME_EXECUTABLE + "\" --data-dir \"" +
                                (folder / "data").string() + "\" " + args + " >\"" + out.string() +
                                "\" 2>\"" + err.string() + "\"";
    GameRun r;
    const int status = std::system(command.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Reads in blocks and appends just the n bytes received, so a short last block adds no
    // leftovers. A file that cannot be opened gives an empty string.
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

// For the shell: the mixes have a space in their names and would otherwise split into two
// arguments.
std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// The song's tracks summed into one WAV file, as a player would have the song.
bool WriteMix(const std::string& id, const fs::path& to) {
    const fs::path dir = fs::path(GAME_BUILT_CONTENT_DIR) / "MusicData";
    std::vector<fs::path> tracks;
    // A song comes either as an instrumental and a voice track or as one file; the presence of the
    // instrumental decides which.
    if (fs::exists(dir / (id + "_Inst.mp3"))) tracks = {dir / (id + "_Inst.mp3"), dir / (id + "_Voices.mp3")};
    else tracks = {dir / (id + ".mp3")};
    // Holds interleaved samples added index by index. That lines up only if a song's tracks agree
    // in channel count and sample rate, and the last track's format is the one written out.
    std::vector<float> sum;
    SF_INFO format{};
    for (const auto& t : tracks) {
        SF_INFO info{};
        SNDFILE* f = sf_open(t.c_str(), SFM_READ, &info);
        if (!f) return false;
        std::vector<float> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
        sf_readf_float(f, pcm.data(), info.frames);
        sf_close(f);
        // Grows to the longest track, with zeros in the new part. For tracks of 10 and 8 samples
        // the sum keeps 10, and the last two come from the longer one alone.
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
    // Without a newline find returns npos and substr takes the whole text. Parsing with exceptions
    // off turns bad output into a non-object value, so the assertion below can print what the
    // program wrote.
    const auto line = r.out.substr(0, r.out.find('\n'));
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j.value("song", ""), mix.filename().string());
    // The fallback values are chosen to fail: a missing "misses" reads as -1, where a fallback of
    // 0 would pass unnoticed.
    EXPECT_GT(j.value("onsets", 0), 20);
    EXPECT_GT(j.value("judgedCount", 0), 10);
    EXPECT_EQ(j.value("misses", -1), 0);
    EXPECT_TRUE(j.value("won", false));
    EXPECT_NE(r.err.find("Analysing"), std::string::npos) << "a progress line while analysing";
}

std::vector<std::string> Songs() {
    // The tutorial's id is a constant apart from the list of built-in songs, so it is put in front
    // by hand.
    std::vector<std::string> ids{std::string(core::kTutorialSongId)};
    for (auto id : core::kBuiltinSongIds) ids.emplace_back(id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(BuiltInSongs, CustomSongProgramTest, testing::ValuesIn(Songs()),
                         [](const auto& info) {
                             // GoogleTest accepts no hyphens in these names, so
                             // "nova-reyes_first-light" becomes "nova_reyes_first_light". The cast
                             // matters because isalnum is undefined for negative char values.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(CustomSongProgram, AFileThatCannotBePlayedEndsWithItsMessageAndStatus2) {
    test_support::ScratchFolder folder;
    // The same text under two extensions: ".mp3" must not be enough for the file to pass as audio,
    // so the verdict has to rest on the contents.
    const fs::path text = folder / "notes.txt", textMp3 = folder / "notes.mp3";
    for (const fs::path& file : {text, textMp3}) {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs("not a song\n", f);
        std::fclose(f);
    }
    const std::pair<fs::path, const char*> cases[] = {{folder / "missing.mp3", "no such file"},
                                                      {text, "not an audio file"},
                                                      {textMp3, "not an audio file"},
                                                      {folder.path(), "not a regular file"}};
    for (const auto& [path, says] : cases) {
        const GameRun r = RunGame(folder, "--headless --autoplay --custom " + Quoted(path));
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_NE(r.err.find(path.string() + ": " + says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Note:"), std::string::npos) << "the decoder's own lines: " << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// A silent file and a steady tone give no note to play: a message naming the file, not a
// song of nothing ending as won.
TEST(CustomSongProgram, AFileWithNoOnsetEndsWithAMessage) {
    test_support::ScratchFolder folder;
    // Six seconds of mono at 48000 samples a second. The fade reaches full level at sample 24000,
    // half a second in; at sample 12000 the factor is 0.5, so the peak there is 0.15 instead of
    // 0.3.
    std::vector<float> tone(48000 * 6);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin(static_cast<float>(i) * 2.0f * 3.14159265f * 440.0f / 48000.0f) *
                  std::min(1.0f, static_cast<float>(i) / 24000.0f);  // faded in, no attack
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"quiet.wav", std::vector<float>(48000 * 6, 0.0f)}, {"tone.wav", tone}};
    for (const auto& [name, pcm] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = folder / name;
        ASSERT_TRUE(test_support::WriteAudioFile(file, pcm, 1, 48000));
        // The run without the bot is given no frame limit, so it is the refusal that has to end
        // it.
        for (const char* autoplay : {"--autoplay ", ""}) {
            const GameRun r = RunGame(folder, std::string("--headless ") + autoplay + "--custom " + Quoted(file));
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_NE(r.err.find(file.string() + ": no notes can be placed"), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

// One click track, written at the rates players' files come in, plays the same notes.
TEST(CustomSongProgram, AClickTrackGivesTheSameNotesAtAnySampleRate) {
    test_support::ScratchFolder folder;
    auto play = [&](int rate) {
        // Lengths are derived from the rate so that the clicks fall at the same times in each
        // file: 30 seconds with a click every half second. At 44100 that is 441 samples every
        // 22050, at 8000 it is 80 every 4000, giving 59 clicks in both.
        std::vector<float> pcm(static_cast<size_t>(30 * rate), 0.0f);
        const auto click = static_cast<size_t>(rate / 100);
        for (size_t at = static_cast<size_t>(rate / 2); at + click < pcm.size(); at += static_cast<size_t>(rate / 2))
            for (size_t k = 0; k < click; ++k)
                pcm[at + k] = (k % 2 ? 0.6f : -0.6f) * (1.0f - static_cast<float>(k) / static_cast<float>(click));
        const fs::path file = folder / ("clicks-" + std::to_string(rate) + ".wav");
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // returns the parsed JSON. Callers check is_object() instead.
        EXPECT_TRUE(test_support::WriteAudioFile(file, pcm, 1, rate));
        const GameRun r = RunGame(folder, "--headless --autoplay --custom " + Quoted(file));
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
    };
    const auto at44 = play(44100);
    ASSERT_TRUE(at44.is_object());
    const int notes = at44.value("judgedCount", 0);
    // A floor for the reference run: were it close to zero, the tolerance of 2 below would accept
    // runs with hardly a note.
    ASSERT_GT(notes, 20);
    for (int rate : {8000, 16000, 22050, 48000}) {
        SCOPED_TRACE(rate);
        const auto j = play(rate);
        ASSERT_TRUE(j.is_object());
        // Rates need not agree to the note: with 40 in the reference run, 38 to 42 pass.
        EXPECT_NEAR(j.value("judgedCount", 0), notes, 2) << "player notes";
        EXPECT_NEAR(j.value("onsets", 0), at44.value("onsets", 0), 2);
        EXPECT_TRUE(j.value("won", false));
    }
}

}  // namespace
