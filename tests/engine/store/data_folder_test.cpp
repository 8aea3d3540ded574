/*
 * Checks claiming a data folder: the claim makes the folder if needed, takes its lock, and sweeps
 * away temporary files of interrupted saves. The claim is held by the process until
 * ReleaseDataFolder, so the fixture releases it after each test.
 */
#include "engine/store/data_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/files.h"
#include "support/scratch_folder.h"

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void TearDown() override { eng::ReleaseDataFolder(); }
    void Touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }
    test_support::ScratchFolder folder_;
};

TEST_F(DataFolderTest, AClaimRemovesOnlyTheTemporaryFilesOfInterruptedSaves) {
    // What WriteFileAtomic leaves when it is killed between creating and renaming.
    for (const char* name : {".settings.db.tmp-a1B2c3", ".list_new.dat.tmp-ZZZZZZ"}) Touch(name);
    // Near misses that have to survive: no leading dot, a suffix of three characters instead of
    // six, and one with a character that is neither letter nor digit.
    for (const char* name : {"settings.db", "x.tmp-abcdef", ".x.tmp-abc", ".x.tmp-abc!ef", "song.json"})
        Touch(name);
    EXPECT_TRUE(eng::WriteFileAtomic(folder_ / "written.dat", "data"));

    EXPECT_EQ(eng::ClaimDataFolder(folder_.path()).access, eng::DataFolderAccess::Writable);
    for (const char* name : {".settings.db.tmp-a1B2c3", ".list_new.dat.tmp-ZZZZZZ"})
        EXPECT_FALSE(std::filesystem::exists(folder_ / name)) << name;
    for (const char* name :
         {"settings.db", "x.tmp-abcdef", ".x.tmp-abc", ".x.tmp-abc!ef", "song.json", "written.dat"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / name)) << name;
}

TEST_F(DataFolderTest, AFolderLockedByAnotherOpenerIsInUseUntilItLetsGo) {
    // This first claim leaves the .lock file behind, which the open below relies on, as it does
    // not pass O_CREAT.
    ASSERT_EQ(eng::ClaimDataFolder(folder_.path()).access, eng::DataFolderAccess::Writable);
    eng::ReleaseDataFolder();

    const int other = ::open((folder_ / ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // flock belongs to the open file description, not to the process, so a second descriptor in
    // the same process conflicts just as another program's would.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    Touch(".settings.db.tmp-a1B2c3");  // the other copy's save in flight
    const eng::DataFolderClaim claim = eng::ClaimDataFolder(folder_.path());
    EXPECT_EQ(claim.access, eng::DataFolderAccess::InUse);
    EXPECT_NE(claim.message.find("Another copy of the game"), std::string::npos) << claim.message;
    EXPECT_NE(claim.message.find(folder_.path().string()), std::string::npos) << claim.message;
    // A claim that fails must remove nothing, since the temporary file may belong to a save still
    // running.
    EXPECT_TRUE(std::filesystem::exists(folder_ / ".settings.db.tmp-a1B2c3"));

    ::close(other);
    // Closing the descriptor dropped its lock, so the same folder can be claimed again.
    EXPECT_EQ(eng::ClaimDataFolder(folder_.path()).access, eng::DataFolderAccess::Writable);
}

TEST_F(DataFolderTest, MissingFoldersAreMadeAndAFileInTheWayIsUnusable) {
    EXPECT_EQ(eng::ClaimDataFolder(folder_ / "a" / "b").access, eng::DataFolderAccess::Writable);
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "a" / "b"));
    Touch("plain");
    // A plain file stands where the folder should be. That is told apart from InUse, and the
    // message names the path.
    const eng::DataFolderClaim claim = eng::ClaimDataFolder(folder_ / "plain");
    EXPECT_EQ(claim.access, eng::DataFolderAccess::Unusable);
    EXPECT_NE(claim.message.find("plain"), std::string::npos) << claim.message;
}

}  // namespace
