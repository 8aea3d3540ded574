#pragma once
// The data folder, whole-file reads and atomic whole-file writes, and the check that an id is
// safe to become a file name.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Where the game keeps its stored files. Until set: the working folder.
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

// `[A-Za-z0-9_.-]+`, without "..", and not "." itself: safe to join onto a folder as one name.
bool IsSafeName(std::string_view name);

// Well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The whole file, or nothing when it is missing, not a regular file, unreadable or larger
// than maxBytes.
std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                    std::size_t maxBytes = 64u << 20);

// Replaces the file with exactly these bytes, or leaves the old file as it was: a temporary
// file in the same folder is written, flushed to disk and renamed over the target, then the
// folder is flushed. Missing parent folders are created. On failure *error says why.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                     std::string* error = nullptr);

// Whether a file name is one of WriteFileAtomic's temporary files.
bool IsAtomicTempName(std::string_view name);

// A regular file (after following links) is there.
bool FileExists(const std::filesystem::path& file);

}  // namespace eng
