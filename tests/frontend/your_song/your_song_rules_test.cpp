/*
 * Checks the song list's rules without opening a window. Files go in through SetFiles, typed text
 * through Submit and faults through ShowFault; the tests then read back the rows, the status text
 * and the paths given to the choose callback. SetUp names the songs folder and records each chosen
 * path, so chosen holds what a pick or a typed path led to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/your_song/your_song_rules.h"

namespace {

namespace fs = std::filesystem;

class YourSongRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        rules.SetFolder("/data/songs");
        rules.choose = [this](const fs::path& p) { chosen.push_back(p); };
    }
    YourSongRules rules;
    std::vector<fs::path> chosen;
};

TEST_F(YourSongRulesTest, TheFolderListsItsAudioFilesMostRecentFirstWithTheirLength) {
    EXPECT_FALSE(rules.listed());
    EXPECT_EQ(rules.statusText(), std::string(YourSongRules::kHint));
    // The text file is left out although it is the newest, and the upper-case extension still
    // counts as audio. b.wav comes in before a.ogg with the same time, 20, so the expected order
    // has the tie going by name.
    rules.SetFiles({{"/data/songs/old.mp3", 10, 61.4}, {"/data/songs/notes.txt", 99, std::nullopt},
                    {"/data/songs/New.FLAC", 30, 3725.0}, {"/data/songs/b.wav", 20, std::nullopt},
                    {"/data/songs/a.ogg", 20, 9.6}});
    std::vector<std::string> names, lengths;
    for (const auto& r : rules.rows()) {
        names.push_back(r.name);
        lengths.push_back(r.length);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"New.FLAC", "a.ogg", "b.wav", "old.mp3"}));
    // Seconds round to the nearest, 61.4 to 1:01 and 9.6 to 0:10. 3725 is 1 h 2 min 5 s, and a
    // file without a length shows a question mark.
    EXPECT_EQ(lengths, (std::vector<std::string>{"1:02:05", "0:10", "?", "1:01"}));
    rules.Pick(1);
    rules.Pick(7);  // no such row
    EXPECT_EQ(chosen, std::vector<fs::path>{"/data/songs/a.ogg"});
}

TEST_F(YourSongRulesTest, AnEmptyFolderSaysWhereFilesGo) {
    rules.SetFiles({{"/data/songs/readme.txt", 1, std::nullopt}});
    EXPECT_TRUE(rules.rows().empty());
    EXPECT_NE(rules.statusText().find("No audio files here yet"), std::string::npos);
}

TEST_F(YourSongRulesTest, ATypedPathIsTrimmedAndANameAloneIsInTheSongsFolder) {
    struct Case {
        const char* typed;
        const char* path;  // null: nothing chosen
    };
    // Outer blanks, line ends and a pair of either quote go, while spaces inside the path stay.
    for (const Case& c : {Case{"  /home/me/My Song.mp3 \n", "/home/me/My Song.mp3"},
                          Case{"'/home/me/a b.ogg'", "/home/me/a b.ogg"},
                          Case{"\"tune.wav\"", "/data/songs/tune.wav"}, Case{"   ", nullptr},
                          Case{"", nullptr}}) {
        SCOPED_TRACE(c.typed);
        chosen.clear();
        rules.Submit(c.typed);
        if (c.path)
            EXPECT_EQ(chosen, std::vector<fs::path>{c.path});
        else
            EXPECT_TRUE(chosen.empty());
    }
}

TEST_F(YourSongRulesTest, AFaultStaysUntilTheNextChoiceAndIsWrappedToTheScreen) {
    rules.ShowFault("Cannot play /a/very/long/folder/name/of/the/player/with a song.mp3: not an audio file");
    EXPECT_TRUE(rules.statusIsFault());
    const std::string shown = rules.statusText();
    size_t start = 0;
    // The last line has no newline after it, so it is measured up to the end of the text before
    // the loop stops.
    for (size_t end = shown.find('\n'); ; end = shown.find('\n', start)) {
        const size_t line = (end == std::string::npos ? shown.size() : end) - start;
        EXPECT_LE(line, YourSongRules::kLineWidth) << shown;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    EXPECT_NE(shown.find('\n'), std::string::npos);
    std::string joined = shown;
    // The wrap may break inside the phrase searched for below.
    for (char& ch : joined) if (ch == '\n') ch = ' ';
    EXPECT_NE(joined.find("not an audio file"), std::string::npos);
    rules.Submit("other.mp3");
    EXPECT_FALSE(rules.statusIsFault());
}

TEST(YourSongWrap, BreaksAtSpacesAndSlashesAndCutsWhatIsLonger) {
    EXPECT_EQ(YourSongRules::Wrapped("one two three", 7), "one two\nthree");
    // A slash stays on the line it ends. "/aa/bb/" would take 7 characters, one over the width, so
    // the break falls after "/aa/".
    EXPECT_EQ(YourSongRules::Wrapped("/aa/bb/cc", 6), "/aa/\nbb/cc");
    EXPECT_EQ(YourSongRules::Wrapped("abcdefghij", 4), "abcd\nefgh\nij");
    EXPECT_EQ(YourSongRules::Wrapped("a\nb", 10), "a\nb");
}

}  // namespace
