// The game program as a whole: flags, exit status, the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int RunGame(const std::string& args) {
    std::string command = std::string("\"") + GAME_EXECUTABLE + "\" " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    std::string command = env + "\"" + GAME_EXECUTABLE + "\" --frames 0 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "fourlane-rhythm"));
}

TEST_F(GameProgram, HelpSucceedsAndBadFlagsFail) {
    EXPECT_EQ(RunGame("--help"), 0);
    EXPECT_NE(RunGame("--frames -1"), 0);
    EXPECT_NE(RunGame("--frames many"), 0);
    EXPECT_NE(RunGame("--no-such-flag"), 0);
}

}  // namespace
