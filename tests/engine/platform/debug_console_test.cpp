/*
 * Checks a console that runs typed lines as commands, either given directly to Execute or read
 * from a file descriptor by PollInput. A line splits into a name, which must match a registered
 * one in full, and an argument that goes to the handler as a whole number or as text. The console
 * is static and shared by the tests, so the fixture clears it and switches it on before each test,
 * then clears it and switches it off afterwards. The handlers append to the fixture's vectors, and
 * these show which commands ran and with what.
 */
#include "engine/platform/debug_console.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"

namespace {

using eng::DebugConsole;

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugConsole::Clear();
        DebugConsole::SetEnabled(true);
        // The two names share a prefix on purpose, so a match on less than the whole name would
        // run the wrong command.
        DebugConsole::RegisterInt("cl", "Change level", [this](int v) { ints.push_back(v); });
        DebugConsole::RegisterText("cli", "Change level id",
                                   [this](const std::string& t) { texts.push_back(t); });
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        DebugConsole::Clear();
        DebugConsole::SetEnabled(false);
    }
    std::vector<int> ints;
    std::vector<std::string> texts;
};

TEST_F(DebugConsoleTest, IntCommandsNeedAWholeNumber) {
    struct Case {
        const char* line;
        bool runs;
        int value;
    };
    // Spaces around the number are allowed, but anything else left over refuses the line, as in
    // "3x" or "3 4". 99999999999 does not fit an int and is refused, not wrapped. A refused line
    // returns false and never reaches the handler.
    const Case cases[] = {
        {"cl 3", true, 3},      {"  cl   4  ", true, 4}, {"cl -2", true, -2},
        {"cl", false, 0},       {"cl x", false, 0},      {"cl 3x", false, 0},
        {"cl 3 4", false, 0},   {"cl 99999999999", false, 0},
    };
    for (const Case& c : cases) {
        ints.clear();
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DebugConsole::Execute(c.line), c.runs);
        EXPECT_EQ(ints, c.runs ? std::vector<int>{c.value} : std::vector<int>{});
    }
}

TEST_F(DebugConsoleTest, TextCommandsTakeTheTrimmedRestOfTheLine) {
    // Only the ends are trimmed, carriage return included, and the space inside "some id" stays.
    // Unlike a number command, a text command without an argument runs, with an empty string.
    EXPECT_TRUE(DebugConsole::Execute("cli  some id \r"));
    EXPECT_TRUE(DebugConsole::Execute("cli"));
    EXPECT_EQ(texts, (std::vector<std::string>{"some id", ""}));
}

TEST_F(DebugConsoleTest, UnknownNamesAndAnOffConsoleRunNothing) {
    eng::LogCapture log;
    EXPECT_FALSE(DebugConsole::Execute("zz 1"));
    EXPECT_FALSE(DebugConsole::Execute(""));
    EXPECT_FALSE(DebugConsole::Execute("c 1")) << "no prefix matching";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Unknown command: zz"));
    DebugConsole::SetEnabled(false);
    EXPECT_FALSE(DebugConsole::Execute("cl 1"));
    EXPECT_TRUE(ints.empty());
}

TEST_F(DebugConsoleTest, RegisteringANameAgainReplacesIt) {
    int replaced = 0;
    DebugConsole::RegisterInt("cl", "Other", [&](int v) { replaced = v; });
    EXPECT_TRUE(DebugConsole::Execute("cl 7"));
    EXPECT_EQ(replaced, 7);
    EXPECT_TRUE(ints.empty());
    auto commands = DebugConsole::Commands();
    // Still two commands, so the second registration took the place of the first and was not added
    // beside it.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].name, "cl");
    EXPECT_EQ(commands[0].description, "Other");
    DebugConsole::Unregister("cl");
    EXPECT_FALSE(DebugConsole::Has("cl"));
}

TEST_F(DebugConsoleTest, PollInputRunsCompleteLinesAndKeepsThePartialOne) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_EQ(DebugConsole::PollInput(fds[0]), 0) << "nothing waiting: no blocking";
    // Two complete commands, a blank line that does not count, and a "cl" with no line end yet.
    // Run too early, that "cl" would be refused for want of a number.
    const std::string first = "cl 1\n\ncli a b\ncl";
    ASSERT_EQ(write(fds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    EXPECT_EQ(DebugConsole::PollInput(fds[0]), 2);
    // Joins the kept "cl" to make "cl 3", so this poll runs one command.
    const std::string rest = " 3\n";
    ASSERT_EQ(write(fds[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    EXPECT_EQ(DebugConsole::PollInput(fds[0]), 1);
    EXPECT_EQ(ints, (std::vector<int>{1, 3}));
    EXPECT_EQ(texts, std::vector<std::string>{"a b"});

    DebugConsole::SetEnabled(false);
    ASSERT_EQ(write(fds[1], "cl 5\n", 5), 5);
    EXPECT_EQ(DebugConsole::PollInput(fds[0]), 0);
    EXPECT_EQ(ints.size(), 2u);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
