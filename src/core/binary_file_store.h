#pragma once
// Lists of texts saved one per file in the data folder. The file is our own fixed format
// (magic, version, type tag, count, length-prefixed UTF-8 texts), written whole and renamed
// into place, so a load sees the old list or the new one, never a mix.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plain_singleton.h"

// The encoded form of a list; nothing when a text is not UTF-8 or a size does not fit the format.
std::optional<std::string> EncodeStringList(const std::vector<std::string>& list);
// Nothing for anything that is not an encoded list: wrong magic, version or type tag, a
// length or count beyond the bytes that are left, or a text that is not UTF-8. Bytes after
// the list are ignored.
std::optional<std::vector<std::string>> DecodeStringList(std::string_view bytes);

class BinaryFileStore : public PlainSingleton<BinaryFileStore> {
public:
    // Largest file that is saved or loaded.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // name "" -> "gamedata.dat", else name + ".dat", in the data folder. An unsafe name or a
    // failed write gives false, with the reason in *error.
    bool SaveObject(const std::vector<std::string>& list, std::string_view name = {},
                    std::string* error = nullptr);
    // Nothing when the file is missing, damaged or of another type, or the name is unsafe.
    std::optional<std::vector<std::string>> LoadObject(std::string_view name = {});
};
