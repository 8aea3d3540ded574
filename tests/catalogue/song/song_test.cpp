/*
 * Checks the song record on its own and as read from JSON: file names built from id, file id and
 * vocals, speed per difficulty, side-two unlocking and catalogue loading. The side-two tests need
 * a settings store, which their fixture installs and removes, and the resource test redirects the
 * content root and puts it back. Log output is captured where a log line is part of the expected
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "catalogue/song.h"
#include "core/builtin_songs.h"
#include "core/player_keys.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/settings.h"

namespace {

Song Make(const std::string& id, const std::string& fileId, bool hasVocal) {
    Song s;
    s.id = id;
    s.fileId = fileId;
    s.hasVocal = hasVocal;
    return s;
}

// The base is fileId when that is filled in, otherwise id. With vocals the two tracks get the
// suffixes _Inst and _Voices; without vocals both names fall back to the bare base, so "file-b"
// then stands for one single file.
TEST(SongFileNames, FollowTheFileBaseNameAndVocals) {
    struct Case {
        Song song;
        const char* base;
        const char* inst;
        const char* voice;
    };
    const Case cases[] = {
        {Make("song-a", "", true), "song-a", "song-a_Inst", "song-a_Voices"},
        {Make("song-a", "file-b", true), "file-b", "file-b_Inst", "file-b_Voices"},
        {Make("song-a", "", false), "song-a", "song-a", "song-a"},
        {Make("song-a", "file-b", false), "file-b", "file-b", "file-b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.song.GetFileName(), c.base);
        EXPECT_EQ(c.song.GetInstFileName(), c.inst);
        EXPECT_EQ(c.song.GetVoiceFileName(), c.voice);
    }
}

TEST(SongFileNames, ChartNamePerDifficulty) {
    EXPECT_EQ(ChartFileName("base", DifficultMode::easy), "base-easy");
    EXPECT_EQ(ChartFileName("base", DifficultMode::normal), "base");
    EXPECT_EQ(ChartFileName("base", DifficultMode::hard), "base-hard");
    // The cast makes a value outside the named difficulties, which gets the plain name just as
    // normal does.
    EXPECT_EQ(ChartFileName("base", static_cast<DifficultMode>(7)), "base");
    EXPECT_EQ(DifficultModeName(DifficultMode::hard), "hard");
}

// The three speeds differ, so a mix-up between the fields would show. All of them are exact in
// binary floating point, which is why plain equality is enough.
TEST(SongSpeed, PerDifficultyAndAnyOtherValueGivesNormal) {
    Song s;
    s.speedMultipleEasy = 0.5f;
    s.speedMultiple = 1.5f;
    s.speedMultipleHard = 2.5f;
    EXPECT_EQ(s.GetSpeedMultiple(DifficultMode::easy), 0.5f);
    EXPECT_EQ(s.GetSpeedMultiple(DifficultMode::normal), 1.5f);
    EXPECT_EQ(s.GetSpeedMultiple(DifficultMode::hard), 2.5f);
    EXPECT_EQ(s.GetSpeedMultiple(static_cast<DifficultMode>(-1)), 1.5f);
    EXPECT_EQ(s.GetSpeedMultiple(static_cast<DifficultMode>(3)), 1.5f);
}

TEST(SongRecord, EightValueConstructorKeepsArgumentOrderAndFillsAccentFreeNames) {
    // The last four arguments are neighbouring bools, in the order unlock, IsOnline, hasSongData,
    // hasVocal. Swapping two of them still compiles, so the order has to be pinned by a test.
    Song s("the-id", "the-file", "Bài hát", "Ca Sĩ", true, true, false, false);
    EXPECT_EQ(s.id, "the-id");
    EXPECT_EQ(s.fileId, "the-file");
    EXPECT_EQ(s.songName, "Bài hát");
    EXPECT_EQ(s.singer, "Ca Sĩ");
    EXPECT_TRUE(s.unlock);
    EXPECT_TRUE(s.IsOnline);
    EXPECT_FALSE(s.hasSongData);
    EXPECT_FALSE(s.hasVocal);
    // Nobody passes these two names: the constructor derives them from songName and singer by
    // reducing accented letters to their base letters.
    EXPECT_EQ(s.songNameUnicode, "Bai hat");
    EXPECT_EQ(s.singerUnicode, "Ca Si");
    EXPECT_EQ(s.week, 1);
    EXPECT_TRUE(s.isSelectBackground);
}

TEST(SongRecord, LogInfoLine) {
    // The capture has to exist before LogInfo runs, because the line is looked up in it
    // afterwards.
    eng::LogCapture log;
    Song("a", "b", "c", "d", true, false, true, true).LogInfo();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info,
                             "id :: a - fileID :: b - songName :: c - singer :: d - unlock :: True"
                             " - isOnline :: False - hasSongData :: True"));
}

// Side-two unlocks are read from the settings store, which is shared by the whole process. A new
// in-memory store for each test, dropped afterwards, keeps one test's unlock from reaching the
// next.
class SongSide2Test : public ::testing::Test {
protected:
    void SetUp() override { eng::SetSettings(std::make_unique<eng::MemorySettings>()); }
    void TearDown() override { eng::SetSettings(nullptr); }
};

TEST_F(SongSide2Test, DefaultListIsOpenWithoutAnyStoredValue) {
    // Nothing is written to the store beforehand, so the unlock can only come from the id being on
    // the default list.
    for (std::string_view id : kDefaultSide2UnlockedSongIds) {
        Song s;
        s.id = std::string(id);
        EXPECT_TRUE(s.IsSide2Unlocked()) << id;
    }
    EXPECT_NE(std::find(kDefaultSide2UnlockedSongIds.begin(), kDefaultSide2UnlockedSongIds.end(),
                        core::kTutorialSongId),
              kDefaultSide2UnlockedSongIds.end());
}

// Takes one id through the states missing, 0, 2, deleted and unlocked by call. Any stored value
// above zero counts, not just the 1 that UnlockSide2 writes.
TEST_F(SongSide2Test, StoredValueAboveZeroUnlocks) {
    Song s;
    s.id = "plain";
    EXPECT_FALSE(s.IsSide2Unlocked());
    const auto key = player_keys::kUnlockChar2("plain");
    key.Set(0);
    EXPECT_FALSE(s.IsSide2Unlocked());
    key.Set(2);
    EXPECT_TRUE(s.IsSide2Unlocked());
    // Removing the 2 first proves that the 1 read below was written by UnlockSide2.
    key.Delete();
    s.UnlockSide2();
    EXPECT_EQ(key.Get(), 1);
    EXPECT_TRUE(s.IsSide2Unlocked());
}

TEST(SongDataTest, AddSongAndClearSongs) {
    SongData data;
    // The order here is name, file id, singer, id, unlike the Song constructor, which starts with
    // the id.
    data.AddSong("Tên", "file", "Người hát", "id1");
    ASSERT_EQ(data.listSong.size(), 1u);
    // Copying the shared pointer adds a second owner, so ClearSongs releases the list's reference
    // while the record stays alive.
    std::shared_ptr<Song> kept = data.listSong[0];
    EXPECT_EQ(kept->songName, "Tên");
    EXPECT_EQ(kept->fileId, "file");
    EXPECT_EQ(kept->singer, "Người hát");
    EXPECT_EQ(kept->id, "id1");
    EXPECT_FALSE(kept->unlock);
    EXPECT_FALSE(kept->IsOnline);
    EXPECT_TRUE(kept->hasSongData);
    EXPECT_TRUE(kept->hasVocal);
    EXPECT_EQ(kept->singerUnicode, "Nguoi hat");
    data.ClearSongs();
    EXPECT_TRUE(data.listSong.empty());
    EXPECT_EQ(kept->id, "id1") << "a record shared elsewhere outlives the list";
}

TEST(SongJson, EveryFieldReadsByItsName) {
    // speedMultipleHard is written as the integer 2 and must still load as a float. "S" and "X"
    // are not what would be derived from "Song" and "Singer", so they show that given accent-free
    // names win over derived ones.
    const nlohmann::json entry = nlohmann::json::parse(R"({
        "songName": "Song", "singer": "Singer", "id": "id", "fileId": "file",
        "speedMultipleEasy": 0.5, "speedMultiple": 1.25, "speedMultipleHard": 2,
        "hasVocal": false, "week": 4, "weekId": "week-pack", "myCharacterIcon": "me",
        "opCharacterIcon": "op", "isDataSwap": true, "isSelectBackground": false,
        "isIncludeInBuild": false, "isMappingNote": true, "unlock": true, "IsOnline": true,
        "hasSongData": false, "costAds": 3, "songNameUnicode": "S", "singerUnicode": "X"})");
    Song s = SongFromJson(entry);
    EXPECT_EQ(s.songName, "Song");
    EXPECT_EQ(s.singer, "Singer");
    EXPECT_EQ(s.id, "id");
    EXPECT_EQ(s.fileId, "file");
    EXPECT_EQ(s.speedMultipleEasy, 0.5f);
    EXPECT_EQ(s.speedMultiple, 1.25f);
    EXPECT_EQ(s.speedMultipleHard, 2.0f);
    EXPECT_FALSE(s.hasVocal);
    EXPECT_EQ(s.week, 4);
    // The JSON has no key for this field; it follows week.
    EXPECT_EQ(s.catalogueWeek, 4);
    EXPECT_EQ(s.weekId, "week-pack");
    EXPECT_EQ(s.myCharacterIcon, "me");
    EXPECT_EQ(s.opCharacterIcon, "op");
    EXPECT_TRUE(s.isDataSwap);
    EXPECT_FALSE(s.isSelectBackground);
    EXPECT_FALSE(s.isIncludeInBuild);
    EXPECT_TRUE(s.isMappingNote);
    EXPECT_TRUE(s.unlock);
    EXPECT_TRUE(s.IsOnline);
    EXPECT_FALSE(s.hasSongData);
    EXPECT_EQ(s.costAds, 3);
    EXPECT_EQ(s.songNameUnicode, "S");
    EXPECT_EQ(s.singerUnicode, "X");
}

// A value of the wrong type costs only its own field, not the whole song. There is no conversion
// either: hasVocal given as 0 is not taken as false but keeps its default of true.
TEST(SongJson, WrongTypesKeepDefaultsWithAWarningAndUnknownKeysAreIgnored) {
    eng::LogCapture log;
    Song s = SongFromJson(nlohmann::json::parse(
        R"({"id": "x", "week": "two", "hasVocal": 0, "speedMultiple": "fast", "singer": 5,
            "extra": {"a": 1}, "songName": "Bài"})"));
    EXPECT_EQ(s.week, 1);
    EXPECT_EQ(s.catalogueWeek, 1);
    EXPECT_TRUE(s.hasVocal);
    EXPECT_EQ(s.speedMultiple, 1.0f);
    EXPECT_EQ(s.singer, "");
    EXPECT_EQ(s.songNameUnicode, "Bai") << "accent-free names follow the names when not given";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"week\""));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"hasVocal\""));
    EXPECT_FALSE(log.Contains("extra"));
}

// The top level must be an object whose listSong is an array, or there is no result at all. A bad
// entry inside the list is merely dropped with a warning: from a, 3, b two songs remain, and b
// moves up to index 1.
TEST(SongJson, CatalogueShape) {
    eng::LogCapture log;
    EXPECT_FALSE(SongDataFromJson(nlohmann::json::array()).has_value());
    EXPECT_FALSE(SongDataFromJson(nlohmann::json::parse(R"({"listSong": {}})")).has_value());
    auto data = SongDataFromJson(nlohmann::json::parse(
        R"({"listSong": [{"id": "a"}, 3, {"id": "b"}], "eventData": {"eventId": "e"}})"));
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->listSong.size(), 2u);
    EXPECT_EQ(data->listSong[1]->id, "b");
    ASSERT_TRUE(data->eventData.has_value());
    EXPECT_EQ((*data->eventData)["eventId"], "e");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "not an object"));
    // An empty list is still a valid catalogue, and without eventData the optional stays unset.
    auto main = SongDataFromJson(nlohmann::json::parse(R"({"listSong": []})"));
    ASSERT_TRUE(main.has_value());
    EXPECT_FALSE(main->eventData.has_value());
}

TEST(SongJson, LoadsACatalogueResource) {
    // The content root is process-wide, so it is saved here and restored before the first ASSERT
    // below. A failing ASSERT leaves the function at once and would otherwise skip the restore for
    // later tests.
    const std::filesystem::path previous = eng::ContentRoot();
    eng::SetContentRoot(GAME_TEST_FIXTURES_DIR);
    auto data = LoadSongData("catalogue/songs");
    {
        eng::LogCapture log;
        EXPECT_FALSE(LoadSongData("catalogue/none").has_value());
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "catalogue/none"));
    }
    eng::SetContentRoot(previous);
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->listSong.size(), 2u);
    const Song& first = *data->listSong[0];
    EXPECT_EQ(first.songNameUnicode, "Dem trang");
    EXPECT_EQ(first.catalogueWeek, 2);
    EXPECT_FALSE(first.hasVocal);
    EXPECT_EQ(data->listSong[1]->GetFileName(), "second-file");
    EXPECT_TRUE(data->listSong[1]->unlock);
}

}  // namespace
