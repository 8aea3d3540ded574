/*
 * Whole files are read into memory under a size cap, and written through a temporary neighbour
 * that is renamed over the target. The temporary name's marker and suffix length are shared by the
 * writer and the function that recognises leftovers, so the two must change together. Reads,
 * writes and existence checks use the path they are given and do not consult the data folder,
 * which is one process-wide value. Failures come back as an empty optional or false, and the
 * writer also logs them.
 */
#include "engine/store/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "engine/base/log.h"

namespace eng {
namespace {

constexpr std::string_view kTempMark = ".tmp-";
// Must equal the number of X's in WriteFileAtomic's template.
constexpr std::size_t kTempSuffix = 6;  // mkostemp's letters and digits

std::filesystem::path& Folder() {
    static std::filesystem::path folder = ".";
    return folder;
}

// Takes the error number as an argument so that callers can save errno before close or unlink
// overwrites it.
std::string ErrnoText(std::string_view what, const std::filesystem::path& p, int err) {
    std::string s(what);
    s += " ";
    s += p.string();
    s += ": ";
    s += std::strerror(err);
    return s;
}

// write may accept only part of the data: if it takes 4 of 10 bytes, the next round sends the
// other 6. On false, errno still holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// Refers to the stored path itself, so a later SetDataFolder changes what a holder of the
// reference sees.
const std::filesystem::path& DataFolder() {
    return Folder();
}

void SetDataFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

bool IsSafeName(std::string_view name) {
    // Two dots are refused anywhere, so "a..b" fails too, while a single leading dot is fine.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// At the top of each round i stands on the first byte of a sequence. E2 82 AC passes the
// three-byte branch and moves i by 3. Empty text is valid, and so is a NUL byte.
bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    // The bounds test comes first, so a sequence cut off at the end fails instead of being read
    // past.
    auto cont = [&](std::size_t at, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return at < n && s[at] >= lo && s[at] <= hi;
    };
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!cont(i + 1)) return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // E0 excludes overlongs, ED excludes the surrogates.
            unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
            unsigned char hi = c == 0xED ? 0x9F : 0xBF;
            // ED A0 80 would encode the surrogate U+D800; hi is 9F here, so A0 fails.
            if (!cont(i + 1, lo, hi) || !cont(i + 2)) return false;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F0 excludes overlongs, F4 stops at U+10FFFF.
            unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
            unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
            if (!cont(i + 1, lo, hi) || !cont(i + 2) || !cont(i + 3)) return false;
            i += 4;
        } else {
            // A stray continuation byte, F5 or above, or C0 or C1, which could only start overlong
            // forms.
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // O_NONBLOCK so that a FIFO planted under the name cannot hang the open.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        // The end of the data decides when to stop, not the size from fstat, which only serves the
        // early check and the reserve.
        if (n == 0) break;
        // The file may have grown since fstat.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                     std::string* error) {
    // Reports the failure and returns false, so each error path can return its result directly;
    // closing and unlinking come before the call.
    auto fail = [&](std::string message) {
        if (error) *error = message;
        LogError(message);
        return false;
    };
    if (file.filename().empty()) return fail("cannot write " + file.string() + ": no file name");
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "a.json" has an empty parent, which create_directories and open would
    // reject.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create folder " + folder.string() + ": " + ec.message());

    // "save.json" gives ".save.json.tmp-XXXXXX". It sits beside the target because rename cannot
    // cross file systems.
    std::string temp =
        (folder / ("." + file.filename().string() + std::string(kTempMark) + "XXXXXX")).string();
    // Writes the chosen letters into temp itself, so from here on temp is the real name. The file
    // is created with mode 0600, which the target has after the rename.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(ErrnoText("cannot create a temporary file for", file, errno));
    // The flush must precede the rename, or a power loss could leave the final name on incomplete
    // content.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(ErrnoText("cannot write", temp, err));
    }
    // close can still report a failed write, so the old file is not replaced until it succeeds.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(ErrnoText("cannot write", temp, err));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(ErrnoText("cannot replace", file, err));
    }
    // Makes the rename itself durable. The new content is in place either way, so a folder that
    // cannot be flushed is only worth a warning.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) LogWarning(ErrnoText("cannot flush folder", folder, errno));
    if (dfd >= 0) ::close(dfd);
    return true;
}

bool IsAtomicTempName(std::string_view name) {
    // The shortest match has 1 + 5 + 6 + 1 = 13 characters, such as ".a.tmp-Ab12Cd". This also
    // keeps the subtractions below from wrapping.
    if (name.size() < 1 + kTempMark.size() + kTempSuffix + 1 || name.front() != '.') return false;
    // Counted from the end, so a target name that itself contains the mark does not confuse it.
    const std::string_view mark = name.substr(name.size() - kTempSuffix - kTempMark.size(), kTempMark.size());
    if (mark != kTempMark) return false;
    for (char c : name.substr(name.size() - kTempSuffix))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// An error while looking counts as not there.
bool FileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace eng
