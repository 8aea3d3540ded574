// The log: levels, sinks, and captures that put back what they replaced.
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<eng::LogLevel, std::string>>;

// Installs a recording sink for one test and restores the previous sink and level after it.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown must take it out before the
        // fixture is destroyed.
        previous_ = eng::SetLogSink(
            [this](eng::LogLevel level, std::string_view m) { seen.emplace_back(level, m); });
    }
    void TearDown() override {
        eng::SetLogLevel(eng::LogLevel::Info);
        eng::SetLogSink(std::move(previous_));
    }
    Lines seen;

private:
    eng::LogSink previous_;
};

TEST_F(LogTest, LinesBelowTheLevelNeverReachTheSink) {
    struct Case {
        eng::LogLevel level;
        std::vector<std::string> kept;
    };
    // One line is sent at each level, so the texts kept show both where the cut falls and that the
    // order holds.
    const Case cases[] = {
        {eng::LogLevel::Debug, {"d", "i", "w", "e"}},
        {eng::LogLevel::Info, {"i", "w", "e"}},  // the default
        {eng::LogLevel::Warning, {"w", "e"}},
        {eng::LogLevel::Error, {"e"}},
    };
    for (const Case& c : cases) {
        seen.clear();
        eng::SetLogLevel(c.level);
        eng::LogDebug("d");
        eng::LogInfo("i");
        eng::LogWarning("w");
        eng::LogError("e");
        std::vector<std::string> texts;
        for (const auto& [level, text] : seen) texts.push_back(text);
        EXPECT_EQ(texts, c.kept) << static_cast<int>(c.level);
    }
    seen.clear();
    // The level is still Error from the last case, so this line passes. It checks that the sink is
    // told the level along with the text.
    eng::LogError("e");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, eng::LogLevel::Error);
}

TEST_F(LogTest, ACaptureSeesEveryLevelAndPutsBackTheSinkAndLevel) {
    eng::SetLogLevel(eng::LogLevel::Warning);
    {
        // A capture takes lines at every level, so the debug line arrives although the level is
        // Warning. Captures nest like a stack: the inner one takes the lines while it lives, and
        // its end gives the outer one its place back.
        eng::LogCapture outer;
        eng::LogDebug("outer debug");
        {
            eng::LogCapture inner;
            eng::LogInfo("inner info");
            EXPECT_TRUE(inner.Contains(eng::LogLevel::Info, "inner info"));
            EXPECT_FALSE(inner.Contains(eng::LogLevel::Error, "inner info"));
            EXPECT_FALSE(inner.Contains("outer"));
        }
        eng::LogInfo("outer again");
        // "inner info" is missing here because a line goes to the innermost capture alone.
        EXPECT_EQ(outer.Lines(), (Lines{{eng::LogLevel::Debug, "outer debug"},
                                        {eng::LogLevel::Info, "outer again"}}));
        outer.Clear();
        EXPECT_TRUE(outer.Lines().empty());
    }
    // Nothing passed through to the fixture's own sink while the captures were in place.
    EXPECT_TRUE(seen.empty());
    eng::LogInfo("below the restored level");
    eng::LogWarning("back in the sink");
    EXPECT_EQ(seen, (Lines{{eng::LogLevel::Warning, "back in the sink"}}));
}

TEST_F(LogTest, LinesFromOtherThreadsArriveWhole) {
    eng::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) eng::LogInfo("thread " + std::to_string(t) + " line");
        });
    // All threads must end before the lines are counted: 4 × 200 = 800.
    for (auto& th : threads) th.join();
    ASSERT_EQ(capture.Lines().size(), 800u);
    for (const auto& [level, text] : capture.Lines()) {
        // The thread number has one digit, so each whole line is 13 characters long. Two lines run
        // together or one cut short would fail on length or on the opening word.
        EXPECT_EQ(text.size(), std::string("thread 0 line").size()) << text;
        EXPECT_EQ(text.rfind("thread ", 0), 0u) << text;
    }
}

TEST_F(LogTest, SetLogSinkHandsBackTheSinkItReplaced) {
    eng::LogSink mine = eng::SetLogSink(nullptr);  // back to stderr
    ASSERT_TRUE(mine);
    eng::LogInfo("to stderr, not to the recording sink");
    EXPECT_TRUE(seen.empty());
    // The return value is empty because writing to stderr is the state with no sink set. The call
    // also puts the recording sink back for the line below.
    EXPECT_FALSE(eng::SetLogSink(std::move(mine)));
    eng::LogInfo("recorded");
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
