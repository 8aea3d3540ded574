// The names of this build's tests, as ctest lists them: each says what it checks and stays the
// same from build to build, so a failure can be looked up and compared across runs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

namespace {

TEST(TestNames, EveryParameterisedCaseHasAStableReadableName) {
    const std::string command =
        std::string("ctest --test-dir \"") + GAME_BINARY_DIR + "\" -N 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string listing;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) listing.append(buf.data(), n);
    ::pclose(pipe);
    const std::regex test(R"(Test +#\d+: (.*))");
    // Bytes of a value (pointers among them), a printed value, or a bare case number.
    const std::regex unstable(R"(byte object|GetParam\(\)|/\d+$)");
    std::istringstream lines(listing);
    int tests = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, test)) continue;
        ++tests;
        EXPECT_FALSE(std::regex_search(m[1].str(), unstable)) << m[1].str();
    }
    EXPECT_GT(tests, 100) << listing;
}

}  // namespace
