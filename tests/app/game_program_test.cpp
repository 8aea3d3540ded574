// The game program as a whole: flags, exit status, the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Runs a shell command line, keeping its standard error; standard output is dropped.
GameRun RunForErrors(const std::string& commandLine) {
    const std::string command = commandLine + " 2>&1 >/dev/null";
    GameRun r;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.err.append(buf.data(), n);
    int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `prefix` goes before the program (environment, setpriv).
GameRun RunGameForErrors(const std::string& args, const std::string& prefix = "") {
    return RunForErrors(prefix + "\"" + GAME_EXECUTABLE + "\" " + args);
}

// The game and its content where an unprivileged user can reach them: the build may sit in a
// private folder (a clone in root's home), which that user cannot enter. Linked when the file
// system allows, else copied; removed at exit.
struct ReachableGame {
    std::filesystem::path root, binary, content;
    ReachableGame() {
        std::string name =
            (std::filesystem::temp_directory_path() / "reachable-game-XXXXXX").string();
        if (!::mkdtemp(name.data())) return;
        root = name;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
        binary = root / "game";
        content = root / "content";
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::copy(GAME_EXECUTABLE, binary, fs::copy_options::create_hard_links, ec);
        if (ec) fs::copy(GAME_EXECUTABLE, binary);
        fs::copy(GAME_BUILT_CONTENT_DIR, content,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        if (ec) fs::copy(GAME_BUILT_CONTENT_DIR, content, fs::copy_options::recursive);
    }
    ~ReachableGame() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    // The command prefix and flags that run it as user nobody.
    std::string AsNobody() const {
        return "setpriv --reuid=65534 --regid=65534 --clear-groups \"" + binary.string() +
               "\" --content-dir \"" + content.string() + "\" ";
    }
};

const ReachableGame& Reachable() {
    static const ReachableGame game;
    return game;
}

// Runs the game as user nobody, on a copy that user can reach.
GameRun RunGameAsNobody(const std::string& args) { return RunForErrors(Reachable().AsNobody() + args); }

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

// Files that may not grow (a size limit of 0 on the game's process, in place of a full disk):
// the player is told, the stored file is left as it was and nothing is made beside it.
TEST_F(GameProgram, SettingsThatCannotBeWrittenAreToldAndLeaveNothingBehind) {
    const std::string dataDir = "--data-dir \"" + dir.string() + "\"";
    ASSERT_EQ(RunGame("--headless --frames 10 " + dataDir), 0);
    const auto size = std::filesystem::file_size(dir / "settings.db");
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename() != "analytics.jsonl")
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "the player's file" : "no file yet");
        if (!fileThere) std::filesystem::remove(dir / "settings.db");
        const std::vector<std::string> before = names();
        const GameRun r = RunGameForErrors("--headless --frames 10 " + dataDir,
                                           "trap '' XFSZ; ulimit -f 0; exec ");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("Progress is not being saved"), std::string::npos) << r.err;
        EXPECT_EQ(names(), before);
        if (fileThere) EXPECT_EQ(std::filesystem::file_size(dir / "settings.db"), size);
    }
}

TEST_F(GameProgram, AReadOnlyDataFolderIsUsedWithoutSavingAndSaysSo) {
    // Root writes anywhere; the game then runs as an ordinary user, as players do.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the game as another user";
    // Where that user can reach it, as the build folder may be private.
    const std::filesystem::path data = Reachable().root / "read-only";
    ASSERT_EQ(RunGameForErrors("--headless --frames 5 --data-dir \"" + data.string() + "\"").status, 0);
    std::filesystem::permissions(data, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_exec |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
    const auto before = std::filesystem::last_write_time(data / "settings.db");
    const GameRun r = RunGameAsNobody("--headless --frames 5 --data-dir \"" + data.string() + "\"");
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("read-only: progress will not be saved"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    EXPECT_EQ(std::filesystem::last_write_time(data / "settings.db"), before);
}

// Folders a player may point the game at by mistake: each is refused with its reason, or
// played read-only, and never ends the game on an uncaught error.
TEST_F(GameProgram, OddDataFoldersGiveTheirReasonInsteadOfAborting) {
    namespace fs = std::filesystem;
    // Where another user can reach them, as the build folder may be private.
    const fs::path data = Reachable().root / "odd";
    fs::create_directories(data);
    fs::permissions(data, fs::perms::all);
    const struct {
        const char* name;
        std::function<fs::path()> make;
        bool otherUser;  // run as nobody on a folder of root's
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"a link to itself", [&] { fs::create_symlink("loop", data / "loop"); return data / "loop"; },
         false, "--list-songs", 2, "cannot be used: Too many levels of symbolic links"},
        {"a link to nothing", [&] { fs::create_symlink(data / "gone", data / "dangling"); return data / "dangling"; },
         false, "--headless --frames 5", 2, "is a link to " },
        {"a file", [&] { std::ofstream(data / "file") << "x"; return data / "file"; },
         false, "--headless --frames 5", 2, "is not a folder"},
        {"another user's private folder",
         [&] { fs::create_directories(data / "private"); fs::permissions(data / "private", fs::perms::owner_all); return data / "private"; },
         true, "--headless --frames 5", 2, "cannot be read: Permission denied"},
        {"a folder below another user's private folder",
         [&] { fs::create_directories(data / "closed"); fs::permissions(data / "closed", fs::perms::owner_all); return data / "closed/below/data"; },
         true, "--list-songs", 2, "cannot be used: Permission denied"},
        {"a shared folder holding another user's private lock",
         [&] {
             const fs::path shared = data / "shared";
             fs::create_directories(shared);
             std::ofstream(shared / ".lock");
             fs::permissions(shared / ".lock", fs::perms::owner_read | fs::perms::owner_write);
             fs::permissions(shared, fs::perms::all);
             return shared;
         },
         true, "--headless --frames 5", 0, "belongs to another user and cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherUser && ::geteuid() != 0) continue;  // only root can make another user's folder
        const std::string args = std::string(c.args) + " --data-dir \"" + c.make().string() + "\"";
        const GameRun r = c.otherUser ? RunGameAsNobody(args) : RunGameForErrors(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    }
    fs::permissions(data / "private", fs::perms::owner_all);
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
    const struct {
        const char* env;
        const char* says;
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ",
         "No display to open the game window on"},
        // SDL would fall back to a window nobody sees and play there unpaced.
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=garbage ",
         "Cannot open the game window: no display can be opened (DISPLAY=garbage)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        const GameRun r = RunGameForErrors("--frames 30 --data-dir \"" + dir.string() + "\"", c.env);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(GameProgram, HelpNamesEveryDebugCommandAndKey) {
    const std::string command = std::string("\"") + GAME_EXECUTABLE + "\" --help";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string help;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) help.append(buf.data(), n);
    ::pclose(pipe);
    for (const char* item : {"--song", "--difficulty", "--frames", "cl N", "nl", "cw N", "cli ID", "kc N", "sc",
                             "uw N", "N ", "B ", "R ", "S ", "E "})
        EXPECT_NE(help.find(item), std::string::npos) << item << " in:\n" << help;
}

TEST_F(GameProgram, AnyRegisteredSceneOpensByNameAndAnUnknownOneIsRefusedNamingTheKnownOnes) {
    const std::string dataDir = " --data-dir \"" + dir.string() + "\"";
    for (const char* scene : {"Home", "home", "Main", "Gallery", "gallery", "Boot", "CharacterSelect"})
        EXPECT_EQ(RunGameForErrors(std::string("--scene ") + scene + " --headless --frames 120" + dataDir).status, 0)
            << scene;
    const GameRun unknown = RunGameForErrors("--scene Nowhere --headless --frames 5" + dataDir);
    EXPECT_EQ(unknown.status, 2);
    for (const char* known : {"\"Nowhere\"", "Home", "Main", "Game", "Gallery"})
        EXPECT_NE(unknown.err.find(known), std::string::npos) << known << " in: " << unknown.err;
}

TEST_F(GameProgram, AnEmptyNameOrAFileForAFolderIsAnError) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a-file") << "x";
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--data-dir \"\"", "data folder cannot be empty"},
        {"--song \"\"", "song id cannot be empty"},
        {"--custom \"\"", "audio file cannot be empty"},
        {"--content-dir \"\"", "content folder cannot be empty"},
        {"--content-dir \"" + (dir / "a-file").string() + "\"", "is a file, not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun r = RunGameForErrors("--headless --frames 1 " + c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
