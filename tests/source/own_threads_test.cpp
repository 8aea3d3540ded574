// Every worker goes through the background-job service: no file of the game but the service's
// own starts a thread, and none detaches one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Compared as text with a path relative to the source root and written with forward slashes, so it
// must follow the file if that moves.
constexpr const char* kJobService = "src/engine/time/jobs.cpp";

// What a line of code starts or lets go of on its own, or empty.
std::string ThreadFault(const std::string& line) {
    // Matches only when the slashes come first on the line, so code followed by a trailing comment
    // is still checked.
    static const std::regex comment(R"(^\s*//)");
    // The lookahead lets std::thread::id pass, since naming a type starts nothing;
    // std::this_thread has no "thread" right after "std::", so it doesn't match either.
    static const std::regex own(R"(\bstd::j?thread\b(?!::)|\bpthread_create\b|\bstd::async\b)");
    static const std::regex detach(R"(\.detach\s*\(\s*\))");
    if (std::regex_search(line, comment)) return "";
    // Tested before the thread pattern, so std::thread(...).detach() is reported as detached, not
    // as a thread of its own.
    if (std::regex_search(line, detach)) return "a detached thread";
    if (std::regex_search(line, own)) return "a thread of its own (use eng::RunJob)";
    return "";
}

TEST(OwnThreads, OnlyTheJobServiceStartsThreads) {
    const fs::path root = GAME_SOURCE_DIR;
    int files = 0;
    for (const char* top : {"src", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string path = fs::relative(e.path(), root).generic_string();
            // Counted before the service is skipped, so the total covers each source file found.
            ++files;
            if (path == kJobService) continue;
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string fault = ThreadFault(line);
                // EXPECT, not ASSERT, so one run lists the offending lines of the whole tree.
                EXPECT_TRUE(fault.empty()) << path << ":" << n << ": " << fault;
            }
        }
    }
    // Without this floor, a nearly empty tree would pass with almost nothing checked.
    EXPECT_GT(files, 100) << "the source tree was not found under " << root;
}

// The check itself, on planted lines.
TEST(OwnThreads, TheCheckRefusesThreadsAndDetachingAndLetsTheRestPass) {
    const struct {
        const char* line;
        bool refused;
    } cases[] = {
        {"    std::thread worker([&] { Run(); });", true},
        {"    std::jthread worker(Run);", true},
        {"    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();", true},
        {"    worker.detach();", true},
        {"    auto f = std::async(std::launch::async, Run);", true},
        {"    pthread_create(&t, nullptr, Run, nullptr);", true},
        {"    std::thread::id drainer;", false},
        {"    if (std::this_thread::get_id() == main) return;", false},
        {"    eng::RunJob([op] { op->Run(); });", false},
        {"// not a std::thread of its own", false},
    };
    for (const auto& c : cases) EXPECT_EQ(!ThreadFault(c.line).empty(), c.refused) << c.line;
}

}  // namespace
