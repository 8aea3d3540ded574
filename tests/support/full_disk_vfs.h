#pragma once
// A disk that can fill up, for SQLite: while one of these lives it is SQLite's default file
// layer, passing everything to the real one until Fill(), after which nothing grows: writes and
// growing truncations fail as a full disk fails them, and the log's index file is left as a
// full disk leaves it (made, then refused its room). Main thread; one at a time.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace test_support {

class FullDiskVfs {
public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xGetLastError = &LastError;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void Fill() { full_ = true; }
    void Free() { full_ = false; }

private:
    struct File {
        sqlite3_file base;
        FullDiskVfs* disk;
        sqlite3_io_methods methods;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags,
                    int* outFlags) {
        auto* disk = static_cast<FullDiskVfs*>(vfs->pAppData);
        File* f = Of(out);
        f->disk = disk;
        f->base.pMethods = nullptr;
        const int rc = disk->real_->xOpen(disk->real_, name, f->real(), flags, outFlags);
        if (!f->real()->pMethods) return rc;
        // Everything as the real file does it, but for the calls that take room.
        f->methods = *f->real()->pMethods;
        f->methods.xClose = [](sqlite3_file* p) {
            return Of(p)->real()->pMethods->xClose(Of(p)->real());
        };
        f->methods.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 at) {
            return Of(p)->real()->pMethods->xRead(Of(p)->real(), b, n, at);
        };
        f->methods.xWrite = [](sqlite3_file* p, const void* b, int n, sqlite3_int64 at) {
            if (Of(p)->disk->full_) return SQLITE_FULL;
            return Of(p)->real()->pMethods->xWrite(Of(p)->real(), b, n, at);
        };
        f->methods.xTruncate = [](sqlite3_file* p, sqlite3_int64 size) {
            sqlite3_file* real = Of(p)->real();
            sqlite3_int64 now = 0;
            if (Of(p)->disk->full_ && real->pMethods->xFileSize(real, &now) == SQLITE_OK &&
                size > now)
                return SQLITE_FULL;
            return real->pMethods->xTruncate(real, size);
        };
        f->methods.xSync = [](sqlite3_file* p, int flags) {
            return Of(p)->real()->pMethods->xSync(Of(p)->real(), flags);
        };
        f->methods.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) {
            return Of(p)->real()->pMethods->xFileSize(Of(p)->real(), size);
        };
        f->methods.xLock = [](sqlite3_file* p, int l) {
            return Of(p)->real()->pMethods->xLock(Of(p)->real(), l);
        };
        f->methods.xUnlock = [](sqlite3_file* p, int l) {
            return Of(p)->real()->pMethods->xUnlock(Of(p)->real(), l);
        };
        f->methods.xCheckReservedLock = [](sqlite3_file* p, int* out) {
            return Of(p)->real()->pMethods->xCheckReservedLock(Of(p)->real(), out);
        };
        f->methods.xFileControl = [](sqlite3_file* p, int op, void* arg) {
            return Of(p)->real()->pMethods->xFileControl(Of(p)->real(), op, arg);
        };
        f->methods.xSectorSize = [](sqlite3_file* p) {
            return Of(p)->real()->pMethods->xSectorSize(Of(p)->real());
        };
        f->methods.xDeviceCharacteristics = [](sqlite3_file* p) {
            return Of(p)->real()->pMethods->xDeviceCharacteristics(Of(p)->real());
        };
        f->methods.xShmMap = [](sqlite3_file* p, int region, int size, int extend,
                                void volatile** out) {
            // The index file is made (and mapped) before it is found to have no room.
            const int rc =
                Of(p)->real()->pMethods->xShmMap(Of(p)->real(), region, size, extend, out);
            if (rc == SQLITE_OK && extend && Of(p)->disk->full_) {
                *out = nullptr;
                return SQLITE_IOERR_SHMSIZE;
            }
            return rc;
        };
        f->methods.xShmLock = [](sqlite3_file* p, int at, int n, int flags) {
            return Of(p)->real()->pMethods->xShmLock(Of(p)->real(), at, n, flags);
        };
        f->methods.xShmBarrier = [](sqlite3_file* p) {
            Of(p)->real()->pMethods->xShmBarrier(Of(p)->real());
        };
        f->methods.xShmUnmap = [](sqlite3_file* p, int deleteFlag) {
            return Of(p)->real()->pMethods->xShmUnmap(Of(p)->real(), deleteFlag);
        };
        f->methods.xFetch = [](sqlite3_file* p, sqlite3_int64 at, int n, void** out) {
            return Of(p)->real()->pMethods->xFetch(Of(p)->real(), at, n, out);
        };
        f->methods.xUnfetch = [](sqlite3_file* p, sqlite3_int64 at, void* b) {
            return Of(p)->real()->pMethods->xUnfetch(Of(p)->real(), at, b);
        };
        f->base.pMethods = &f->methods;
        return rc;
    }
    // The system's error of the last failure, as SQLite asks for it.
    static int LastError(sqlite3_vfs* vfs, int n, char* text) {
        auto* disk = static_cast<FullDiskVfs*>(vfs->pAppData);
        if (disk->full_) {
            if (n > 0 && text)
                std::strncpy(text, std::strerror(ENOSPC), static_cast<std::size_t>(n) - 1);
            return ENOSPC;
        }
        return disk->real_->xGetLastError ? disk->real_->xGetLastError(disk->real_, n, text) : 0;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    bool full_ = false;
};

}  // namespace test_support
