// The game program as a whole: flags, exit status, the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

int RunGame(const std::string& args) {
    std::string command = std::string("\"") + GAME_EXECUTABLE + "\" " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct GameRun {
    int status = -1;
    std::string err;  // standard error
};

// Standard output is dropped; `prefix` goes before the program (environment, setpriv).
GameRun RunGameForErrors(const std::string& args, const std::string& prefix = "") {
    std::string command =
        prefix + "\"" + GAME_EXECUTABLE + "\" " + args + " 2>&1 >/dev/null";
    GameRun r;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.err.append(buf.data(), n);
    int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// True once some process holds the folder's lock.
bool Locked(const std::filesystem::path& folder) {
    int fd = ::open((folder / ".lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

class GameProgram : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::path(GAME_BINARY_DIR) / "tests-app-data" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(GameProgram, RunsTheGivenFramesHeadlessAndExitsCleanly) {
    EXPECT_EQ(RunGame("--headless --frames 10 --data-dir \"" + dir.string() + "\""), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir));  // made when missing
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.db"));
}

TEST_F(GameProgram, DataFolderDefaultsUnderXdgDataHome) {
    std::string env = "XDG_DATA_HOME=\"" + dir.string() + "\" ";
    std::string command = env + "\"" + GAME_EXECUTABLE + "\" --headless --frames 0 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "fourlane-rhythm"));
}

TEST_F(GameProgram, HelpSucceedsAndBadFlagsFail) {
    EXPECT_EQ(RunGame("--help"), 0);
    EXPECT_NE(RunGame("--frames -1"), 0);
    EXPECT_NE(RunGame("--frames many"), 0);
    EXPECT_NE(RunGame("--no-such-flag"), 0);
}

TEST_F(GameProgram, ASecondCopyOnTheSameDataFolderSaysSoAndStops) {
    const std::string dataDir = "--data-dir \"" + dir.string() + "\"";
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::execl(GAME_EXECUTABLE, GAME_EXECUTABLE, "--headless", "--frames", "100000000",
                "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 500 && !Locked(dir); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Locked(dir)) << "the first copy never took the folder";

    const auto start = std::chrono::steady_clock::now();
    const GameRun second = RunGameForErrors("--headless --frames 10 " + dataDir);
    const auto took = std::chrono::steady_clock::now() - start;
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("Another copy of the game"), std::string::npos) << second.err;
    EXPECT_LT(took, std::chrono::seconds(3)) << "it waits on no lock";

    // Killed, the first copy holds nothing any more.
    EXPECT_EQ(RunGameForErrors("--headless --frames 10 " + dataDir).status, 0);
}

TEST_F(GameProgram, AReadOnlyDataFolderIsUsedWithoutSavingAndSaysSo) {
    ASSERT_EQ(RunGameForErrors("--headless --frames 5 --data-dir \"" + dir.string() + "\"").status, 0);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_exec |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
    // Root writes anywhere; the game then runs as an ordinary user, as players do.
    const std::string prefix =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const auto before = std::filesystem::last_write_time(dir / "settings.db");
    const GameRun r = RunGameForErrors("--headless --frames 5 --data-dir \"" + dir.string() + "\"", prefix);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("read-only: progress will not be saved"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    EXPECT_EQ(std::filesystem::last_write_time(dir / "settings.db"), before);
}

TEST_F(GameProgram, ADamagedSettingsFileIsSetAsideAndReportedOnce) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.db") << std::string(8192, '\x7f') << "random";
    const std::string args = "--headless --frames 5 --data-dir \"" + dir.string() + "\"";
    const GameRun first = RunGameForErrors(args);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("The stored settings were damaged"), std::string::npos) << first.err;
    const GameRun second = RunGameForErrors(args);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err.find("damaged"), std::string::npos) << "told once: " << second.err;
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        aside += e.path().filename().string().rfind("settings.db.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(GameProgram, TheWindowWithoutADisplayIsAClearErrorInsteadOfAnUnseenPlay) {
    const GameRun r = RunGameForErrors("--frames 30 --data-dir \"" + dir.string() + "\"",
                                       "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No display to open the game window on"), std::string::npos) << r.err;
}

TEST_F(GameProgram, HelpNamesEveryDebugCommandAndKey) {
    const std::string command = std::string("\"") + GAME_EXECUTABLE + "\" --help";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string help;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) help.append(buf.data(), n);
    ::pclose(pipe);
    for (const char* item : {"--song", "--difficulty", "--frames", "cl N", "nl", "cw N", "cli ID",
                             "uw N", "N ", "B ", "R ", "S ", "E "})
        EXPECT_NE(help.find(item), std::string::npos) << item << " in:\n" << help;
}

TEST_F(GameProgram, AnEmptyDataFolderNameIsAnError) {
    const GameRun r = RunGameForErrors("--headless --frames 1 --data-dir \"\"");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("data folder cannot be empty"), std::string::npos) << r.err;
}

}  // namespace
