/*
 * Turns chart texts into ChartData and checks the values read, or the error when a text is
 * refused. ParseChart alone covers the reading rules: abbreviated keys, missing or wrong values,
 * clamping and dropped groups. LoadChart adds the choice of source, in the order stage list, data
 * folder, built-in content. FakeSource plays these sources from memory and notes what was asked,
 * while GameChartSourceTest goes through real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "catalogue/chart_data.h"
#include "core/game_constants.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"

namespace {

// A fixture that can't be read becomes an empty text, which the parser refuses, so the test stops
// at its check of ok with an error to show.
std::string ReadFixture(const std::string& name) {
    return eng::ReadFile(std::string(GAME_TEST_FIXTURES_DIR) + "/charts/" + name)
        .value_or(std::string());
}

ChartLoadResult Parse(const std::string& text) { return ParseChart(text, "song"); }

// Records every lookup; answers from its maps.
class FakeSource : public ChartSource {
public:
    // Null means there is no stage list at all, which is a different case from an empty list. The
    // vector belongs to the test and must outlive the source.
    const std::vector<std::string>* stage = nullptr;
    std::map<std::string, std::string> dataFiles;
    std::map<std::string, std::string> builtIns;
    // Mutable because the lookups that fill it are const in the interface.
    mutable std::vector<std::string> lookups;

    const std::vector<std::string>* StageCharts() const override { return stage; }
    std::optional<std::string> DataFile(const std::string& path) const override {
        // Noted before the search, so that misses are listed too. StageCharts() leaves no entry,
        // which is why a chart taken from the stage is expected with an empty list.
        lookups.push_back("data:" + path);
        auto it = dataFiles.find(path);
        return it == dataFiles.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::string> BuiltIn(const std::string& path, std::string*) const override {
        lookups.push_back("builtin:" + path);
        auto it = builtIns.find(path);
        return it == builtIns.end() ? std::nullopt : std::optional(it->second);
    }
};

// A valid chart with one note whose singer tells the copies apart.
std::string TinyChart(const std::string& singer) {
    // It has a positive tempo and one segment with a note, which is what a downloaded chart needs
    // to be used instead of the built-in one.
    return R"({"bpm": 100, "singer": ")" + singer +
           R"(", "track_1": [{"notes": [[{"start_time": 1, "notes": [{"note_id": 0}]}]]}]})";
}

void ExpectSameRecords(const std::vector<NoteTiming>& a, const std::vector<NoteTiming>& b) {
    // The sizes must match before the loop indexes both lists. ASSERT leaves just this helper, so
    // a caller goes on to compare what remains.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].startTime, b[i].startTime);
        EXPECT_EQ(a[i].noteId, b[i].noteId);
        EXPECT_EQ(a[i].vol, b[i].vol);
        EXPECT_EQ(a[i].length, b[i].length);
        EXPECT_EQ(a[i].offsetTime, b[i].offsetTime);
        EXPECT_EQ(a[i].subSizeY, b[i].subSizeY);
        EXPECT_EQ(a[i].isTaken, b[i].isTaken);
        EXPECT_EQ(a[i].isTakenForTest, b[i].isTakenForTest);
    }
}

// Walks both charts in step, from segment to group to section to record. Each level compares sizes
// with ASSERT before it indexes, since a shorter second chart would otherwise be read past its
// end. Values are compared exactly, as both sides should come from the same numbers in the text.
void ExpectSameChart(const ChartData& a, const ChartData& b) {
    EXPECT_EQ(a.maxLength, b.maxLength);
    EXPECT_EQ(a.speedOffset, b.speedOffset);
    EXPECT_EQ(a.minLength, b.minLength);
    EXPECT_EQ(a.numNote, b.numNote);
    EXPECT_EQ(a.scoreStar1, b.scoreStar1);
    EXPECT_EQ(a.scoreStar2, b.scoreStar2);
    EXPECT_EQ(a.scoreStar3, b.scoreStar3);
    EXPECT_EQ(a.bpm, b.bpm);
    EXPECT_EQ(a.songName, b.songName);
    EXPECT_EQ(a.singer, b.singer);
    EXPECT_EQ(a.songId, b.songId);
    ASSERT_EQ(a.segments.size(), b.segments.size());
    for (std::size_t s = 0; s < a.segments.size(); ++s) {
        const ChartSegment& x = a.segments[s];
        const ChartSegment& y = b.segments[s];
        EXPECT_EQ(x.start_time, y.start_time);
        EXPECT_EQ(x.end_time, y.end_time);
        EXPECT_EQ(x.speed, y.speed);
        EXPECT_EQ(x.offset_time, y.offset_time);
        EXPECT_EQ(x.segment_name, y.segment_name);
        ASSERT_EQ(x.notes.size(), y.notes.size());
        for (std::size_t g = 0; g < x.notes.size(); ++g) {
            ASSERT_EQ(x.notes[g].size(), y.notes[g].size());
            for (std::size_t k = 0; k < x.notes[g].size(); ++k) {
                const ChartSection& p = x.notes[g][k];
                const ChartSection& q = y.notes[g][k];
                EXPECT_EQ(p.num, q.num);
                EXPECT_EQ(p.note_id, q.note_id);
                EXPECT_EQ(p.mustHitSection, q.mustHitSection);
                EXPECT_EQ(p.length, q.length);
                EXPECT_EQ(p.size_y, q.size_y);
                EXPECT_EQ(p.start_time, q.start_time);
                EXPECT_EQ(p.speed, q.speed);
                ExpectSameRecords(p.notes, q.notes);
                ExpectSameRecords(p.extra_notes, q.extra_notes);
            }
        }
    }
}

class ChartLoaderTest : public ::testing::Test {
protected:
    // The star defaults are global and StarDefaultsAreReadWhenTheChartLoads changes one of them,
    // while StarScores counts on 10, 20 and 1000. Resetting before and after keeps the tests
    // independent of their order.
    void SetUp() override { GameConstants::ResetToDefaults(); }
    void TearDown() override { GameConstants::ResetToDefaults(); }
    // Captures from the start of each test; tests with several cases clear it between them, so
    // that a line from one case can't pass for another's.
    eng::LogCapture log;
};

TEST_F(ChartLoaderTest, FullKeyChartReadsEveryValue) {
    ChartLoadResult r = Parse(ReadFixture("full_keys.json"));
    ASSERT_TRUE(r.ok) << r.error;
    const ChartData& c = r.chart;
    EXPECT_EQ(c.songId, "song");
    EXPECT_EQ(c.songName, "Lantern Parade");
    EXPECT_EQ(c.singer, "Test Singer");
    EXPECT_EQ(c.bpm, 128);
    EXPECT_EQ(c.speedOffset, 0.5f);
    EXPECT_EQ(c.minLength, 2);
    EXPECT_EQ(c.maxLength, 9);
    EXPECT_EQ(c.numNote, 5);
    EXPECT_EQ(c.scoreStar1, 100);
    EXPECT_EQ(c.scoreStar2, 200);
    EXPECT_EQ(c.scoreStar3, 300);
    ASSERT_EQ(c.segments.size(), 2u);

    const ChartSegment& seg = c.segments[0];
    EXPECT_EQ(seg.start_time, 0);
    EXPECT_EQ(seg.end_time, 30000);
    EXPECT_EQ(seg.speed, 1.25f);
    EXPECT_EQ(seg.offset_time, 15);
    // The name is kept as whatever JSON value the chart holds: an object in this segment, a plain
    // string in the next.
    EXPECT_EQ(seg.segment_name, nlohmann::json::parse(R"({"label": "intro", "part": 1})"));
    EXPECT_EQ(c.segments[1].segment_name, "verse");
    ASSERT_EQ(seg.notes.size(), 2u);
    ASSERT_EQ(seg.notes[0].size(), 2u);

    const ChartSection& first = seg.notes[0][0];
    EXPECT_EQ(first.num, 1);
    EXPECT_EQ(first.note_id, 2);
    EXPECT_TRUE(first.mustHitSection);
    EXPECT_EQ(first.length, 0.5f);
    EXPECT_EQ(first.size_y, 1.5f);
    EXPECT_EQ(first.start_time, 1.75f);
    EXPECT_EQ(first.speed, 1.25f);  // the segment's
    ASSERT_EQ(first.notes.size(), 1u);
    EXPECT_EQ(first.notes[0].noteId, 2);
    EXPECT_EQ(first.notes[0].startTime, 1.75f);
    EXPECT_EQ(first.notes[0].vol, 0.8f);
    EXPECT_EQ(first.notes[0].length, 0.5f);
    EXPECT_EQ(first.notes[0].subSizeY, 0.25f);
    EXPECT_EQ(first.notes[0].offsetTime, 0) << "offset_time is read for extra notes only";
    // The extra notes are a list of their own and don't mix with the notes above, so each list
    // holds one record.
    ASSERT_EQ(first.extra_notes.size(), 1u);
    EXPECT_EQ(first.extra_notes[0].noteId, 3);
    EXPECT_EQ(first.extra_notes[0].offsetTime, 40);
    EXPECT_FALSE(first.notes[0].isTaken);
    EXPECT_FALSE(first.notes[0].isTakenForTest);

    const ChartSection& second = seg.notes[0][1];
    EXPECT_FALSE(second.mustHitSection);
    EXPECT_TRUE(second.extra_notes.empty());
    EXPECT_EQ(c.segments[1].notes[0][0].speed, 2.0f);
}

TEST_F(ChartLoaderTest, AbbreviatedTwinLoadsToTheSameChart) {
    const std::string abbreviated = ReadFixture("abbreviated.json");
    // First makes sure that the fixture uses each abbreviation. Without this, one dropped from the
    // fixture would no longer be tested and the comparison below would still pass.
    for (std::string_view a : {"\"a1\"", "\"b1\"", "\"c1\"", "\"d1\"", "\"e1\"", "\"f1\"", "\"g1\"",
                               "\"h1\"", "\"i1\"", "\"k1\"", "\"l1\"", "\"n1\"", "\"o1\"", "\"p1\""})
        ASSERT_NE(abbreviated.find(a), std::string::npos) << a << " unused by the fixture";
    ChartLoadResult full = Parse(ReadFixture("full_keys.json"));
    ChartLoadResult shortForm = Parse(abbreviated);
    ASSERT_TRUE(full.ok) << full.error;
    ASSERT_TRUE(shortForm.ok) << shortForm.error;
    ExpectSameChart(full.chart, shortForm.chart);
}

TEST_F(ChartLoaderTest, OnlyKeysThatAreExactlyAnAbbreviationAreRenamed) {
    struct Case {
        const char* name;
        std::string text;
        // Each case brings its own check, because the cases look at different parts of the chart.
        std::function<void(const ChartData&)> check;
    };
    const Case cases[] = {
        {"values stay as written",
         R"({"bpm": 90, "a1": "DJ a1pha", "songName": "o1 p1 Level1 b11"})",
         [](const ChartData& c) {
             // The renaming works on keys, not on the text as a whole: a plain search and replace
             // would also change the a1 inside this name.
             EXPECT_EQ(c.singer, "DJ a1pha");
             EXPECT_EQ(c.songName, "o1 p1 Level1 b11");
         }},
        {"a longer key is not an abbreviation",
         R"({"bpm": 90, "b11": 5, "e1x": 7, "e1": 3})",
         [](const ChartData& c) { EXPECT_EQ(c.numNote, 3); }},
        {"a number with an exponent stays a number",
         R"({"bpm": 90, "max_length": 1e12, "d1": 2.5e1, "c1": -1e12})",
         [](const ChartData& c) {
             // Two keys mean the same value here, so the later one wins: 2.5e1 is 25. The
             // exponents contain "e1", which is an abbreviation when it stands as a key.
             EXPECT_EQ(c.maxLength, 25) << "d1 comes later and is max_length too";
             // -1e12 is far below what an int holds and is clamped to the lowest value.
             EXPECT_EQ(c.minLength, INT_MIN);
         }},
        {"abbreviations inside nested objects",
         R"({"bpm": 90, "g1": [{"o1": [[{"b1": 1.5, "f1": true, "o1": [{"h1": 2}]}]]}]})",
         [](const ChartData& c) {
             // The same short key can stand at several levels: o1 is the list of groups in the
             // segment and the list of records in the section.
             ASSERT_EQ(c.segments.size(), 1u);
             const ChartSection& s = c.segments[0].notes.at(0).at(0);
             EXPECT_EQ(s.start_time, 1.5f);
             EXPECT_TRUE(s.mustHitSection);
             ASSERT_EQ(s.notes.size(), 1u);
             EXPECT_EQ(s.notes[0].noteId, 2);
         }},
        {"a segment name keeps its abbreviated keys and text",
         R"({"bpm": 90, "track_1": [{"segment_name": {"a1": "o1"}, "notes": [[{}]]}]})",
         [](const ChartData& c) {
             ASSERT_EQ(c.segments.size(), 1u);
             // The key a1 is written out as singer even inside a segment name, while the value
             // "o1" stays as it is.
             EXPECT_EQ(c.segments[0].segment_name, nlohmann::json::parse(R"({"singer": "o1"})"));
         }},
        {"no abbreviations j1 and m1", R"({"bpm": 90, "j1": "x", "m1": 1, "singer": "s"})",
         [](const ChartData& c) { EXPECT_EQ(c.singer, "s"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartLoadResult r = Parse(c.text);
        ASSERT_TRUE(r.ok) << r.error;
        c.check(r.chart);
    }
}

TEST_F(ChartLoaderTest, DownloadedChartWithExponentsAndAbbreviationsInItsNameIsUsed) {
    FakeSource source;
    // Stored under a path with a leading slash, because that is the form in which the loader asks
    // for it.
    source.dataFiles["/base.json"] =
        R"({"bpm": 100, "max_length": 1e12, "songName": "Level1 a1 o1", "g1": [{"o1": [[{"b1": 2,
            "o1": [{"h1": 1}]}]]}]})";
    // A usable built-in chart stands ready, so if the downloaded one were refused, the load would
    // still succeed and the origin below would give it away.
    source.builtIns["Level/base"] = TinyChart("builtin");
    ChartLoadResult r = LoadChart("base", "base", DifficultMode::normal, source);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.source, ChartOrigin::DataFolder);
    EXPECT_EQ(r.chart.maxLength, INT_MAX);
    EXPECT_EQ(r.chart.songName, "Level1 a1 o1");
    ASSERT_EQ(r.chart.segments.size(), 1u);
    EXPECT_EQ(r.chart.segments[0].notes.at(0).at(0).start_time, 2.0f);
}

TEST_F(ChartLoaderTest, ChartJustUnderTheSizeLimitFullOfAbbreviationsLoads) {
    // Written out in full its keys would be several times the limit.
    const std::string group =
        R"([{"p1":1,"h1":2,"f1":true,"n1":0,"k1":0,"b1":3.5,"o1":[{"h1":2,"b1":3.5,"n1":0,"i1":0}],"l1":[]}])";
    // Each group costs its own length plus one byte for the comma, so the groups fill just under
    // 15 MiB and leave room for the opening and closing text below the 16 MiB limit.
    const std::size_t groups = (15u << 20) / (group.size() + 1);
    std::string text = R"({"bpm":120,"e1":1,"c1":1,"d1":1,"g1":[{"o1":[)";
    text.reserve(15u << 20);
    for (std::size_t i = 0; i < groups; ++i) {
        if (i) text += ',';
        text += group;
    }
    text += "]}]}";
    // Checks the premise of the test: a larger text would be refused for its size and say nothing
    // about the abbreviations.
    ASSERT_LT(text.size(), kMaxChartTextBytes);
    ChartLoadResult r = Parse(text);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.chart.segments.size(), 1u);
    ASSERT_EQ(r.chart.segments[0].notes.size(), groups);
    // The last group is inspected because it shows that reading stayed correct to the end of the
    // text.
    const ChartSection& last = r.chart.segments[0].notes.back().at(0);
    EXPECT_EQ(last.note_id, 2);
    EXPECT_TRUE(last.mustHitSection);
    EXPECT_EQ(last.start_time, 3.5f);
    ASSERT_EQ(last.notes.size(), 1u);
    EXPECT_EQ(last.notes[0].noteId, 2);
}

// The first star score decides for all three. If it is a number, the other two are read and count
// as 0 when missing, so a lone 5 gives 5, 0, 0. If it is absent, null or of the wrong kind, all
// three take the defaults, even where the others are given.
TEST_F(ChartLoaderTest, StarScores) {
    struct Case {
        const char* stars;
        int s1, s2, s3;
    };
    const Case cases[] = {
        {R"("score_star_2": 50, "score_star_3": 60)", 10, 20, 1000},  // first absent: defaults
        {R"("score_star_1": null, "score_star_2": 50)", 10, 20, 1000},
        {R"("score_star_1": 5)", 5, 0, 0},
        {R"("score_star_1": 5, "score_star_2": 6, "score_star_3": 7)", 5, 6, 7},
        {R"("score_star_1": "5", "score_star_2": 6)", 10, 20, 1000},  // wrong kind: absent
    };
    for (const Case& c : cases) {
        // The tempo is added because a chart without a positive one is refused before its scores
        // matter.
        ChartLoadResult r = Parse(std::string(R"({"bpm": 60, )") + c.stars + "}");
        ASSERT_TRUE(r.ok) << c.stars << ": " << r.error;
        EXPECT_EQ(r.chart.scoreStar1, c.s1) << c.stars;
        EXPECT_EQ(r.chart.scoreStar2, c.s2) << c.stars;
        EXPECT_EQ(r.chart.scoreStar3, c.s3) << c.stars;
    }
}

TEST_F(ChartLoaderTest, StarDefaultsAreReadWhenTheChartLoads) {
    // Changed while the program runs, so a default copied at start-up would not show it.
    GameConstants::SCORE_STAR_1_DEFAULT = 1;
    ChartLoadResult r = Parse(R"({"bpm": 60})");
    EXPECT_EQ(r.chart.scoreStar1, 1);
}

TEST_F(ChartLoaderTest, MissingValuesReadAsZeroFalseOrEmpty) {
    // One segment, group, section and record, each as good as empty, so a single text reaches the
    // defaults at every level.
    ChartLoadResult r = Parse(R"({"bpm": 60, "track_1": [{"notes": [[{"notes": [{}]}]]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    const ChartData& c = r.chart;
    EXPECT_EQ(c.minLength, 0);
    EXPECT_EQ(c.maxLength, 0);
    EXPECT_EQ(c.numNote, 0);
    EXPECT_EQ(c.speedOffset, 0.0f);
    EXPECT_EQ(c.songName, "");
    EXPECT_EQ(c.singer, "");
    const ChartSegment& seg = c.segments.at(0);
    EXPECT_EQ(seg.start_time, 0);
    EXPECT_EQ(seg.speed, 0.0f);
    // No name is a JSON null, not an empty string.
    EXPECT_TRUE(seg.segment_name.is_null());
    const ChartSection& sec = seg.notes.at(0).at(0);
    EXPECT_FALSE(sec.mustHitSection) << "a section without the key is the opponent's";
    EXPECT_EQ(sec.num, 0);
    EXPECT_EQ(sec.start_time, 0.0f);
    EXPECT_TRUE(sec.extra_notes.empty());
    ASSERT_EQ(sec.notes.size(), 1u);
    EXPECT_EQ(sec.notes[0].noteId, 0);
    EXPECT_EQ(sec.notes[0].startTime, 0.0f);
}

TEST_F(ChartLoaderTest, IntegersTruncateTowardZeroAndClampToInt32) {
    struct Case {
        const char* value;
        int expected;
    };
    // The row 18446744073709551615 is the largest unsigned 64-bit value; simply cutting it to 32
    // bits would give -1 instead of INT_MAX. The row 2147483647 is INT_MAX itself and passes
    // unchanged.
    const Case cases[] = {
        {"3.9", 3},         {"-3.9", -3},          {"7", 7},
        // Upper-case exponents: "e1" is an abbreviation and would be expanded.
        {"1E12", INT_MAX},  {"-1E12", INT_MIN},    {"18446744073709551615", INT_MAX},
        {"-9223372036854775808", INT_MIN},         {"2147483647", INT_MAX},
    };
    for (const Case& c : cases) {
        ChartLoadResult r = Parse(std::string(R"({"bpm": 60, "num_note": )") + c.value + "}");
        ASSERT_TRUE(r.ok) << c.value << ": " << r.error;
        EXPECT_EQ(r.chart.numNote, c.expected) << c.value;
    }
    ChartLoadResult huge = Parse(R"({"bpm": 60.7, "speed_offset": 1e300})");
    ASSERT_TRUE(huge.ok) << huge.error;
    EXPECT_EQ(huge.chart.bpm, 60);
    // 1e300 fits a double but not a float, so it is held at the largest finite float instead of
    // becoming infinite.
    EXPECT_EQ(huge.chart.speedOffset, FLT_MAX);
}

// A wrong kind is not converted: the text "12" isn't read as 12, the number 1 isn't true, and true
// isn't a speed of 1. Such a value costs just itself, whereas a segment, section or record that
// isn't an object makes the whole chart fail.
TEST_F(ChartLoaderTest, ScalarOfTheWrongKindCountsAsAbsentWithAWarning) {
    ChartLoadResult r = Parse(
        R"({"bpm": 60, "num_note": "12", "singer": 5, "track_1": [{"speed": true, "notes": [[)"
        R"({"mustHitSection": 1, "length": "2", "notes": [{"note_id": [1]}], "extra_notes": 4}]]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.chart.numNote, 0);
    EXPECT_EQ(r.chart.singer, "");
    const ChartSection& sec = r.chart.segments.at(0).notes.at(0).at(0);
    EXPECT_FALSE(sec.mustHitSection);
    EXPECT_EQ(sec.length, 0.0f);
    EXPECT_EQ(sec.speed, 0.0f);
    EXPECT_EQ(sec.notes.at(0).noteId, 0);
    EXPECT_TRUE(sec.extra_notes.empty());
    // The warnings quote the key, so a chart's maker can find the value that was passed over.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"num_note\""));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"mustHitSection\""));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"extra_notes\""));
}

TEST_F(ChartLoaderTest, EmptyOrMissingTrackGivesNoSegmentsButKeepsTheRest) {
    // Parsing accepts a chart without segments. LoadChart is stricter with a downloaded one and
    // goes on to the built-in chart in that case.
    for (const char* text : {R"({"bpm": 60, "num_note": 4, "track_1": []})",
                             R"({"bpm": 60, "num_note": 4})"}) {
        ChartLoadResult r = Parse(text);
        ASSERT_TRUE(r.ok) << text << ": " << r.error;
        EXPECT_TRUE(r.chart.segments.empty()) << text;
        EXPECT_EQ(r.chart.numNote, 4) << text;
    }
}

TEST_F(ChartLoaderTest, EmptyGroupsAndSegmentsWithoutGroupsAreDroppedWithALogLine) {
    ChartLoadResult r = Parse(R"({"bpm": 60, "track_1": [
        {"start_time": 1, "notes": [[], [{"start_time": 2, "notes": [{}]}], []]},
        {"start_time": 2, "notes": [[]]},
        {"start_time": 3},
        {"start_time": 4, "notes": [[{"start_time": 5}]]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    // Of the four segments the second and third go, one with nothing but an empty group, the other
    // with no groups at all. The fourth therefore moves up to index 1.
    ASSERT_EQ(r.chart.segments.size(), 2u);
    EXPECT_EQ(r.chart.segments[0].start_time, 1);
    ASSERT_EQ(r.chart.segments[0].notes.size(), 1u);
    EXPECT_EQ(r.chart.segments[0].notes[0][0].start_time, 2.0f);
    // A section without records is still a note.
    EXPECT_EQ(r.chart.segments[1].start_time, 4);
    EXPECT_TRUE(r.chart.segments[1].notes.at(0).at(0).notes.empty());
    // The log counts positions as they stand in the text, before anything is dropped.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "segment 0, group 0 is empty"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "segment 1 has no note groups"));
}

TEST_F(ChartLoaderTest, FailuresGiveAnErrorResultAndALogLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // part of the error text
    };
    // A hundred nested arrays under a key the chart doesn't use: the depth limit holds for the
    // whole text, not just for the parts that are read.
    const std::string deep = "{\"bpm\": 60, \"x\": " + std::string(100, '[') + std::string(100, ']') + "}";
    // The filler alone is as long as the limit, so the text is over it whatever the rest adds.
    std::string huge = R"({"bpm": 60, "x": ")" + std::string(kMaxChartTextBytes, 'x') + "\"}";
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not json", "{\"bpm\": 60,", "not JSON"},
        {"not json on its third line", "{\"bpm\": 60,\n \"track_1\": [\n  {\"notes\": [[}]}\n]}",
         "line 3, column"},
        {"root array", "[1, 2]", "root"},
        {"bpm missing", R"({"track_1": []})", "bpm"},
        {"bpm zero", R"({"bpm": 0})", "bpm"},
        {"bpm negative", R"({"bpm": -120})", "bpm"},
        {"bpm text", R"({"bpm": "120"})", "bpm"},
        {"segment not an object", R"({"bpm": 60, "track_1": [3]})", "segment 0 is not an object"},
        {"group an object", R"({"bpm": 60, "track_1": [{"notes": [{"num": 1}]}]})",
         "segment 0, group 0 is not an array"},
        {"section a number", R"({"bpm": 60, "track_1": [{"notes": [[{"notes": [{}]}, 7]]}]})",
         "section 1 is not an object"},
        {"record not an object", R"({"bpm": 60, "track_1": [{"notes": [[{"notes": [1]}]]}]})",
         "note record"},
        {"too deep", deep, "deeper"},
        {"too large", huge, "16 MiB"},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The text is given as the built-in chart, the last source in the order. Nothing is left
        // to fall back on, so its error has to reach the result.
        FakeSource source;
        source.builtIns["Level/song"] = c.text;
        ChartLoadResult r;
        // Failures come back in the result; a throw would break callers that look at nothing but
        // ok.
        ASSERT_NO_THROW(r = LoadChart("song", "song", DifficultMode::normal, source)) << c.name;
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        EXPECT_EQ(r.source, ChartOrigin::BuiltIn) << c.name;
        // A failed load leaves no half-read segments behind, but it keeps the song id and names
        // the source that failed.
        EXPECT_TRUE(r.chart.segments.empty()) << c.name;
        EXPECT_EQ(r.chart.songId, "song") << c.name;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Chart Level/song not loaded")) << c.name;
    }
}

TEST_F(ChartLoaderTest, MissingBuiltInAndUnsafeNamesFail) {
    FakeSource source;
    ChartLoadResult missing = LoadChart("song", "song", DifficultMode::normal, source);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("Level/song"), std::string::npos);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "not loaded"));

    // The names cover a step up, a slash, an empty name, a bare pair of dots and a space. Each
    // must be refused before a path is built from it, which the empty list of lookups shows.
    for (const char* name : {"../secret", "a/b", "", "..", "x y"}) {
        // The load above left entries in the list, and they would be taken for lookups of these
        // names.
        source.lookups.clear();
        ChartLoadResult r = LoadChart("song", name, DifficultMode::normal, source);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_TRUE(source.lookups.empty()) << name << " reached a source";
    }
}

TEST_F(ChartLoaderTest, SourceOrderAndTheNamesLookedUp) {
    const std::vector<std::string> stage = {TinyChart("stage-easy"), TinyChart("stage-normal"),
                                            TinyChart("stage-hard")};
    // It has an entry for easy alone. Normal asks for the second entry, so the search has to move
    // on rather than index past the end.
    const std::vector<std::string> shortStage = {TinyChart("stage-easy")};
    const std::vector<std::string> emptyStage;
    struct Case {
        const char* name;
        const std::vector<std::string>* stage;
        DifficultMode difficulty;
        bool dataFile;
        ChartOrigin origin;
        const char* singer;
        // The lookups expected, in order. The list ends at the source that answered, which shows
        // that weaker sources aren't asked once a chart is found.
        std::vector<std::string> lookups;
    };
    const Case cases[] = {
        {"stage wins over a downloaded file", &stage, DifficultMode::hard, true, ChartOrigin::Stage,
         "stage-hard", {}},
        {"stage entry by difficulty", &stage, DifficultMode::easy, true, ChartOrigin::Stage,
         "stage-easy", {}},
        {"stage list too short falls through", &shortStage, DifficultMode::normal, true,
         ChartOrigin::DataFolder, "data", {"data:/base.json"}},
        {"empty stage list falls through", &emptyStage, DifficultMode::normal, false,
         ChartOrigin::BuiltIn, "builtin", {"data:/base.json", "builtin:Level/base"}},
        {"downloaded before built-in", nullptr, DifficultMode::normal, true,
         ChartOrigin::DataFolder, "data", {"data:/base.json"}},
        {"built-in last", nullptr, DifficultMode::normal, false, ChartOrigin::BuiltIn, "builtin",
         {"data:/base.json", "builtin:Level/base"}},
        {"hard names", nullptr, DifficultMode::hard, false, ChartOrigin::BuiltIn, "builtin",
         {"data:/base-hard.json", "builtin:Level/base-hard"}},
        {"easy names", nullptr, DifficultMode::easy, false, ChartOrigin::BuiltIn, "builtin",
         {"data:/base-easy.json", "builtin:Level/base-easy"}},
    };
    for (const Case& c : cases) {
        // The name gets "-easy" or "-hard" added, and nothing for normal: base-easy, base,
        // base-hard.
        const std::string file = ChartFileName("base", c.difficulty);
        FakeSource source;
        source.stage = c.stage;
        if (c.dataFile) source.dataFiles["/" + file + ".json"] = TinyChart("data");
        // The built-in chart is there in each case, so a result from another source means that
        // source was preferred, not that it was the last one left.
        source.builtIns["Level/" + file] = TinyChart("builtin");
        // Id and file name differ on purpose: the chart's songId must come from the first
        // argument, not from the file.
        ChartLoadResult r = LoadChart("the-id", file, c.difficulty, source);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.source, c.origin) << c.name;
        EXPECT_EQ(r.chart.singer, c.singer) << c.name;
        EXPECT_EQ(r.chart.songId, "the-id") << c.name;
        EXPECT_EQ(source.lookups, c.lookups) << c.name;
    }
    EXPECT_TRUE(log.Contains("Load file name base-easy"));
}

TEST_F(ChartLoaderTest, UnusableDownloadedChartFallsBackToTheBuiltInOne) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not json", "{{"},
        {"no segments", R"({"bpm": 60, "track_1": []})"},
        {"no bpm", R"({"track_1": [{"notes": [[{"notes": [{}]}]]}]})"},
    };
    // A downloaded chart that can't be used is no reason to fail, even when it parses but has no
    // segments. It costs a warning, and the built-in chart is played.
    for (const auto& [name, text] : cases) {
        log.Clear();
        FakeSource source;
        source.dataFiles["/base.json"] = text;
        source.builtIns["Level/base"] = TinyChart("builtin");
        ChartLoadResult r = LoadChart("base", "base", DifficultMode::normal, source);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        EXPECT_EQ(r.source, ChartOrigin::BuiltIn) << name;
        EXPECT_EQ(r.chart.singer, "builtin") << name;
        // Named with its folder, so the player can find it.
        const std::string named = (eng::DataFolder() / "base.json").string();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Downloaded chart " + named + " not used"))
            << name;
    }
}

TEST_F(ChartLoaderTest, GroupsKeepTheirAddressWhenTheChartMoves) {
    ChartLoadResult r = Parse(ReadFixture("full_keys.json"));
    ASSERT_TRUE(r.ok);
    // Moving the chart passes on the vectors' storage, so a pointer to a group stays good, while a
    // copy would leave it aimed at the old chart. The song clock hands out such pointers, so code
    // that holds one depends on this.
    NoteGroup* group = &r.chart.segments[0].notes[1];
    ChartData moved = std::move(r.chart);
    EXPECT_EQ(&moved.segments[0].notes[1], group);
    // A write through the old pointer must appear in the moved chart, as marking a note as taken
    // would.
    group->front().notes.front().isTaken = true;
    EXPECT_TRUE(moved.segments[0].notes[1][0].notes[0].isTaken);
}

TEST(NoteTimingTest, ConstructorsAndReset) {
    NoteTiming four(3, 0.5f, 1.25f, 2.0f);
    EXPECT_EQ(four.noteId, 3);
    EXPECT_EQ(four.vol, 0.5f);
    EXPECT_EQ(four.startTime, 1.25f);
    EXPECT_EQ(four.length, 2.0f);
    EXPECT_EQ(four.offsetTime, 0);
    EXPECT_EQ(four.subSizeY, 0.0f);
    // The arguments are id, volume, start time, length, offset and sub size. The values are stored
    // as given, including the id of -1.
    NoteTiming six(-1, 1.0f, 0.0f, 240.0f, 7, 0.5f);
    EXPECT_EQ(six.offsetTime, 7);
    EXPECT_EQ(six.subSizeY, 0.5f);
    six.isTaken = six.isTakenForTest = true;
    // Both flags were set just before, so finding them false shows that Reset cleared them.
    six.Reset();
    EXPECT_FALSE(six.isTaken);
    EXPECT_FALSE(six.isTakenForTest);
}

// The game's own source over a temporary data folder and content root.
class GameChartSourceTest : public ChartLoaderTest {
protected:
    void SetUp() override {
        ChartLoaderTest::SetUp();
        root_ = std::filesystem::temp_directory_path() /
                ("chart-source-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that broke off may have left under the same name, so old files can't
        // be found as charts.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "content" / "Level");
        // Both folders are global settings, so the old values are kept before the change and put
        // back in TearDown, ahead of the removal of the temporary ones.
        previousData_ = eng::DataFolder();
        previousContent_ = eng::ContentRoot();
        eng::SetDataFolder(root_ / "data");
        eng::SetContentRoot(root_ / "content");
    }
    void TearDown() override {
        eng::SetDataFolder(previousData_);
        eng::SetContentRoot(previousContent_);
        std::filesystem::remove_all(root_);
        ChartLoaderTest::TearDown();
    }
    void Write(const std::filesystem::path& file, const std::string& text) {
        // Binary mode writes the bytes as they are. The stream is a temporary that closes at the
        // end of the statement, so the file is complete when Write returns.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path root_, previousData_, previousContent_;
};

TEST_F(GameChartSourceTest, ReadsDownloadedThenBuiltInCharts) {
    Write(root_ / "content" / "Level" / "tune-hard.json", TinyChart("builtin"));
    // The same chart name is loaded three times while stronger sources are added one by one: first
    // the built-in file, then a downloaded file, then a stage list. Each load must pick the newest
    // addition.
    ChartLoadResult builtIn = LoadChart("tune", "tune-hard", DifficultMode::hard);
    ASSERT_TRUE(builtIn.ok) << builtIn.error;
    EXPECT_EQ(builtIn.source, ChartOrigin::BuiltIn);

    Write(root_ / "data" / "tune-hard.json", TinyChart("data"));
    ChartLoadResult downloaded = LoadChart("tune", "tune-hard", DifficultMode::hard);
    ASSERT_TRUE(downloaded.ok) << downloaded.error;
    EXPECT_EQ(downloaded.source, ChartOrigin::DataFolder);
    EXPECT_EQ(downloaded.chart.singer, "data");

    // Hard takes the third entry; the two empty texts before it don't matter, as they belong to
    // other difficulties.
    const std::vector<std::string> stage = {"", "", TinyChart("stage")};
    ChartLoadResult staged = LoadChart("tune", "tune-hard", DifficultMode::hard, &stage);
    EXPECT_EQ(staged.source, ChartOrigin::Stage);
    EXPECT_EQ(staged.chart.singer, "stage");

    EXPECT_FALSE(LoadChart("tune", "other", DifficultMode::normal).ok);
}

TEST_F(GameChartSourceTest, ABuiltInChartThatCannotBeReadIsNamedWithItsFault) {
    const std::filesystem::path level = root_ / "content" / "Level";
    // Sparse: the size is refused before a byte is read.
    Write(level / "huge-normal.json", "{");
    std::filesystem::resize_file(level / "huge-normal.json", 90u << 20);
    // The byte E9 is an accented letter in Latin-1. In UTF-8 it would open a sequence of three
    // bytes, and the quote after it can't continue one.
    Write(level / "latin-normal.json", "{\"singer\": \"caf\xE9\"}");
    const struct {
        const char* chart;
        std::string says;
    } cases[] = {
        {"huge-normal",
         (level / "huge-normal.json").string() + " is 90 MiB, larger than the 16 MiB a text may hold"},
        {"latin-normal", (level / "latin-normal.json").string() + " is not UTF-8 text"},
        {"gone-normal", "the resource Level/gone-normal is missing"},
    };
    // Each message must give the actual cause, whether size, encoding or a missing file, rather
    // than a general failure to load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        const ChartLoadResult r = LoadChart("tune", c.chart, DifficultMode::normal);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST_F(GameChartSourceTest, AnOversizedDownloadedChartIsNamedWithItsSizeAndTheBuiltInOnePlays) {
    Write(root_ / "content" / "Level" / "tune-normal.json", TinyChart("builtin"));
    const std::filesystem::path downloaded = root_ / "data" / "tune-normal.json";
    Write(downloaded, "{");
    // One MiB over the limit, so the message has to name 17 MiB.
    std::filesystem::resize_file(downloaded, 17u << 20);  // sparse
    // This capture hides the fixture's own log inside the test.
    eng::LogCapture log;
    const ChartLoadResult r = LoadChart("tune", "tune-normal", DifficultMode::normal);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.source, ChartOrigin::BuiltIn);
    EXPECT_TRUE(log.Contains("Downloaded chart " + downloaded.string() +
                             " not used (it is 17 MiB, larger than the 16 MiB a chart may hold)"));
    // The refused file must not be passed on as an empty text, which would put a misleading second
    // reason in the log.
    EXPECT_FALSE(log.Contains("the chart text is empty"));
}

}  // namespace
