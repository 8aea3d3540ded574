/*
 * Claiming a folder runs a chain of checks that return early with a message, and ends with a file
 * lock on an open descriptor. That descriptor lives in one function-local static, so the process
 * holds at most one folder and releasing needs no argument. Early returns that set no access keep
 * the struct's default, Unusable. Leftover temporary files are cleared only once the lock is held,
 * because before that they could belong to another game's save in progress.
 */
#include "engine/store/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/base/log.h"
#include "engine/store/files.h"

namespace eng {
namespace {

// The descriptor that carries the lock, or -1 when nothing is claimed. It must stay open between
// claim and release.
int& LockFd() {
    static int fd = -1;
    return fd;
}

// Errors that lead to ReadOnly; other failures to write or to open the lock leave the claim
// Unusable.
bool CannotWrite(int err) { return err == EROFS || err == EACCES || err == EPERM; }

void RemoveLeftoverTempFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that cannot be listed gives an empty loop, so the claim still succeeds.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsAtomicTempName(name) || !entry.is_regular_file(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec))
            LogInfo("Removed " + entry.path().string() + ", left by an interrupted save");
    }
}

}  // namespace

DataFolderClaim ClaimDataFolder(const std::filesystem::path& folder) {
    // Needed even for the same folder: flock ties the lock to one open of the file, so a second
    // open here would collide with our own lock and report InUse.
    ReleaseDataFolder();
    DataFolderClaim claim;
    const std::string name = "The data folder " + folder.string();
    std::error_code ec;
    auto state = std::filesystem::status(folder, ec);
    // A missing folder can also show up as an error; it is let through to be created below.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        claim.message = name + " cannot be used: " + ec.message();
        return claim;
    }
    if (state.type() == std::filesystem::file_type::not_found) {
        // status follows links, so a dangling link looks missing too; symlink_status sees the link
        // itself.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec))) {
            claim.message = name + " is a link to " +
                            std::filesystem::read_symlink(folder, ec).string() +
                            ", which does not exist";
            return claim;
        }
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            claim.message = name + " cannot be made: " + ec.message();
            return claim;
        }
        // Read again, or the old not_found state would fail the next check.
        state = std::filesystem::status(folder, ec);
    }
    if (state.type() != std::filesystem::file_type::directory) {
        claim.message = name + " is not a folder";
        return claim;
    }
    if (::access(folder.c_str(), R_OK | X_OK) != 0) {
        claim.message = name + " cannot be read: " + std::strerror(errno);
        return claim;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        const int err = errno;
        if (!CannotWrite(err)) {
            claim.message = name + " cannot be used: " + std::strerror(err);
            return claim;
        }
        claim.access = DataFolderAccess::ReadOnly;
        claim.message = name + " is read-only: progress will not be saved";
        return claim;
    }
    // A lock may need no writing: flock takes a file open for reading too, such as the
    // ".lock" another user left behind.
    const std::filesystem::path lockFile = folder / ".lock";
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Example: another user's ".lock" with mode 0644 refuses O_RDWR with EACCES but opens
    // read-only, and the claim can still end as Writable.
    if (fd < 0 && CannotWrite(errno)) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (!CannotWrite(err)) {
            claim.message = "The lock file " + lockFile.string() + " cannot be opened: " +
                            std::strerror(err);
            return claim;
        }
        claim.access = DataFolderAccess::ReadOnly;
        claim.message = "The lock file " + lockFile.string() +
                        " belongs to another user and cannot be opened (" + std::strerror(err) +
                        "): progress will not be saved";
        return claim;
    }
    // LOCK_NB fails at once with EWOULDBLOCK when the lock is held, instead of waiting for the
    // other game to exit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        claim.access = err == EWOULDBLOCK ? DataFolderAccess::InUse : DataFolderAccess::Unusable;
        claim.message = err == EWOULDBLOCK
                            ? "Another copy of the game is running on the data folder " +
                                  folder.string() + "; close it first or pick another --data-dir"
                            : "The data folder " + folder.string() + " cannot be locked: " +
                                  std::strerror(err);
        return claim;
    }
    LockFd() = fd;
    claim.access = DataFolderAccess::Writable;
    RemoveLeftoverTempFiles(folder);
    return claim;
}

void ReleaseDataFolder() {
    int& fd = LockFd();
    if (fd < 0) return;
    ::close(fd);  // drops the lock
    // Without this, a second release could close an unrelated file that was given the same number.
    fd = -1;
}

}  // namespace eng
