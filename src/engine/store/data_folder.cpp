#include "engine/store/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/store/files.h"

namespace eng {
namespace {

int& LockFd() {
    static int fd = -1;
    return fd;
}

bool CannotWrite(int err) { return err == EROFS || err == EACCES || err == EPERM; }

void RemoveLeftoverTempFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsAtomicTempName(name) || !entry.is_regular_file(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec))
            LogInfo("Removed " + entry.path().string() + ", left by an interrupted save");
    }
}

}  // namespace

DataFolderClaim ClaimDataFolder(const std::filesystem::path& folder) {
    ReleaseDataFolder();
    DataFolderClaim claim;
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
        claim.message = "The data folder " + folder.string() + " is not a folder";
        return claim;
    }
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        claim.message = "The data folder " + folder.string() +
                        (ec ? " cannot be made: " + ec.message() : std::string(" is not a folder"));
        return claim;
    }
    const std::filesystem::path lockFile = folder / ".lock";
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0 && ::access(folder.c_str(), W_OK) != 0) {
        err = errno;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        if (!CannotWrite(err)) {
            claim.message = "The data folder " + folder.string() + " cannot be used: " +
                            std::strerror(err);
            return claim;
        }
        claim.access = DataFolderAccess::ReadOnly;
        claim.message = "The data folder " + folder.string() +
                        " is read-only: progress will not be saved";
        return claim;
    }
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
    fd = -1;
}

}  // namespace eng
