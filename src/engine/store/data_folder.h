#pragma once
// Taking the data folder for this process: one running game per folder (an advisory lock held
// until exit), leftovers of interrupted saves cleared, and a folder that cannot be written
// used read-only.
#include <filesystem>
#include <string>

namespace eng {

enum class DataFolderAccess {
    Writable,  // locked for this process
    ReadOnly,  // readable, but nothing can be written there
    InUse,     // another process holds the lock
    Unusable,  // missing and cannot be made, or not a folder
};

struct DataFolderClaim {
    DataFolderAccess access = DataFolderAccess::Unusable;
    std::string message;  // why, for every outcome but Writable
};

// Makes the folder when missing, then takes its lock (the file ".lock" in it). On Writable it
// also removes the temporary files that an interrupted WriteFileAtomic left there. The lock
// lasts until ReleaseDataFolder or the process ends; claiming again first releases it.
DataFolderClaim ClaimDataFolder(const std::filesystem::path& folder);
void ReleaseDataFolder();

}  // namespace eng
