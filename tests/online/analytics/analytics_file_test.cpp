// The desktop analytics file: one JSON object a line for each kind of event, appended across
// reopenings, moved aside when a line would pass the size limit.
#include "online/analytics_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/store/files.h"
#include "support/scratch_folder.h"

namespace {

// A missing file gives a text that no event line can equal, which also tells it apart from an
// empty file.
std::string Read(const std::filesystem::path& p) { return eng::ReadFile(p).value_or("<none>"); }

// Whole lines are compared, so the order of the fields counts too. A value or score that was not
// given is left out rather than written as 0. A line break in a name is escaped, which keeps one
// event on one line, and the byte 0xFF, which is not valid UTF-8, becomes the replacement
// character EF BF BD.
TEST(AnalyticsFile, WritesEachKindAsOneJsonLine) {
    struct Case {
        eng::AnalyticsEvent event;
        std::string line;
    } cases[] = {
        {eng::DesignEvent("Ads:ShowAds:NotMain", 1.0f),
         R"({"kind":"design","name":"Ads:ShowAds:NotMain","value":1.0})"},
        {eng::DesignEvent("FreePlay:PlaySong:12"), R"({"kind":"design","name":"FreePlay:PlaySong:12"})"},
        {eng::ProgressionEvent("start", "song_index_3"),
         R"({"kind":"progression","status":"start","name":"song_index_3"})"},
        {eng::ProgressionEvent("fail", "song_index_3", 1200),
         R"({"kind":"progression","status":"fail","name":"song_index_3","score":1200})"},
        {eng::AdEvent("show", "interstitial", "house", "house-interstitial"),
         R"({"kind":"ad","action":"show","type":"interstitial","network":"house","placement":"house-interstitial"})"},
        {eng::DesignEvent("Song:\"quoted\"\n"), R"({"kind":"design","name":"Song:\"quoted\"\n"})"},
        {eng::DesignEvent("bad\xff"), "{\"kind\":\"design\",\"name\":\"bad\xEF\xBF\xBD\"}"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnalyticsFileSink::ToJsonLine(c.event), c.line);
}

// The limit is three lines of 62 bytes, 186 in all. The reopened sink must count the two lines
// already there: the third fills the file exactly and stays, and only the next one moves it aside.
TEST(AnalyticsFile, AppendsAcrossSinksAndRotatesAtTheLimit) {
    test_support::ScratchFolder folder;
    const auto file = folder / AnalyticsFileSink::kFileName;
    const auto old = folder / (std::string(AnalyticsFileSink::kFileName) + ".1");
    const auto event = eng::ProgressionEvent("start", "song_index_1");
    const std::string line = AnalyticsFileSink::ToJsonLine(event) + "\n";

    {
        AnalyticsFileSink sink(folder.path(), line.size() * 3);
        sink.Send(event);
        sink.Send(event);
    }
    AnalyticsFileSink sink(folder.path(), line.size() * 3);
    sink.Send(event);
    // The sink is still open here, so each Send must have written its line out by the time it
    // returns.
    EXPECT_EQ(Read(file), line + line + line);
    EXPECT_FALSE(eng::FileExists(old));
    // The fourth line would pass the limit: the three move aside.
    sink.Send(eng::ProgressionEvent("complete", "song_index_1", 5));
    EXPECT_EQ(Read(old), line + line + line);
    const std::string complete =
        AnalyticsFileSink::ToJsonLine(eng::ProgressionEvent("complete", "song_index_1", 5)) + "\n";
    EXPECT_EQ(Read(file), complete);
    // The longer "complete" line has 75 bytes. One more line makes 137, and a second would make
    // 199, over 186, so the file moves aside after the first of these three.
    for (int i = 0; i < 3; ++i) sink.Send(event);
    // The older file is replaced by the next rotation.
    EXPECT_EQ(Read(old), complete + line);
    EXPECT_EQ(Read(file), line + line);
}

}  // namespace
