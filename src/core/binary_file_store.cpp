/*
 * Turns a list of texts into one block of bytes and back, and keeps such blocks as files. Saving
 * checks the name, encodes, checks the size and only then writes; loading checks the name, reads
 * and decodes. The Put functions and Reader must agree on byte order and widths, and the encoder
 * and decoder on field order. An empty list is valid and loads as an empty list, not as nothing.
 */
#include "core/binary_file_store.h"

#include <cstdint>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/store/files.h"

namespace {

constexpr std::string_view kMagic = "GDAT";
constexpr std::uint16_t kVersion = 1;
constexpr std::uint16_t kStringListTag = 1;
// Magic, version, type tag and count. It only sizes the reservation: a list holding just "hi"
// takes 12 + 4 + 2 = 18 bytes.
constexpr std::size_t kHeaderBytes = 4 + 2 + 2 + 4;

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Little-endian reader that never runs past the end.
struct Reader {
    std::string_view rest;

    // A failed read leaves both rest and *v as they were.
    bool U16(std::uint16_t* v) {
        if (rest.size() < 2) return false;
        *v = static_cast<std::uint16_t>(Byte(0) | Byte(1) << 8);
        rest.remove_prefix(2);
        return true;
    }
    bool U32(std::uint32_t* v) {
        if (rest.size() < 4) return false;
        *v = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | Byte(3) << 24;
        rest.remove_prefix(4);
        return true;
    }
    // Going through unsigned char keeps a byte such as 0x80 at 128; a signed char would spread its
    // sign over the higher bytes. The unsigned 32-bit result lets Byte(3) shift by 24 without
    // signed overflow.
    std::uint32_t Byte(std::size_t i) const { return static_cast<unsigned char>(rest[i]); }
};

std::filesystem::path FileFor(std::string_view name) {
    // The empty name and "gamedata" lead to the same file.
    if (name.empty()) return eng::DataFolder() / "gamedata.dat";
    return eng::DataFolder() / (std::string(name) + ".dat");
}

}  // namespace

std::optional<std::string> EncodeStringList(const std::vector<std::string>& list) {
    if (list.size() > UINT32_MAX) return std::nullopt;
    std::size_t total = kHeaderBytes;
    for (const std::string& s : list) {
        if (s.size() > UINT32_MAX || !eng::IsValidUtf8(s)) return std::nullopt;
        total += 4 + s.size();
    }
    std::string out;
    out.reserve(total);
    out += kMagic;
    PutU16(out, kVersion);
    PutU16(out, kStringListTag);
    PutU32(out, static_cast<std::uint32_t>(list.size()));
    for (const std::string& s : list) {
        PutU32(out, static_cast<std::uint32_t>(s.size()));
        out += s;
    }
    return out;
}

std::optional<std::vector<std::string>> DecodeStringList(std::string_view bytes) {
    // Input shorter than the magic compares unequal here, so the substr below never starts past
    // the end, where it would throw.
    if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    Reader in{bytes.substr(kMagic.size())};
    std::uint16_t version = 0, tag = 0;
    std::uint32_t count = 0;
    if (!in.U16(&version) || version != kVersion) return std::nullopt;
    if (!in.U16(&tag) || tag != kStringListTag) return std::nullopt;
    if (!in.U32(&count)) return std::nullopt;
    // Every entry takes at least its 4-byte length, so a count the bytes cannot hold is
    // refused before anything is reserved for it.
    if (count > in.rest.size() / 4) return std::nullopt;
    std::vector<std::string> list;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        // The length is compared after its own 4 bytes are gone: with 5 bytes left, a length of 2
        // is refused because just 1 byte follows.
        if (!in.U32(&length) || length > in.rest.size()) return std::nullopt;
        std::string_view text = in.rest.substr(0, length);
        if (!eng::IsValidUtf8(text)) return std::nullopt;
        list.emplace_back(text);
        in.rest.remove_prefix(length);
    }
    return list;
}

bool BinaryFileStore::SaveObject(const std::vector<std::string>& list, std::string_view name,
                                 std::string* error) {
    auto fail = [&](std::string message) {
        eng::LogError(message);
        if (error) *error = std::move(message);
        return false;
    };
    // Tested before FileFor joins the name into a path; the empty name skips the test because it
    // has a fixed file.
    if (!name.empty() && !eng::IsSafeName(name))
        return fail("binary store: unsafe name '" + std::string(name) + "'");
    std::optional<std::string> bytes = EncodeStringList(list);
    if (!bytes) return fail("binary store: a text of the list is not UTF-8 or too long");
    // Loading reads under the same limit, so a larger file could not be read back.
    if (bytes->size() > kMaxFileBytes) return fail("binary store: the list is too large");
    return eng::WriteFileAtomic(FileFor(name), *bytes, error);
}

std::optional<std::vector<std::string>> BinaryFileStore::LoadObject(std::string_view name) {
    if (!name.empty() && !eng::IsSafeName(name)) {
        eng::LogWarning("binary store: unsafe name '" + std::string(name) + "'");
        return std::nullopt;
    }
    std::optional<std::string> bytes = eng::ReadFile(FileFor(name), kMaxFileBytes);
    if (!bytes) return std::nullopt;
    std::optional<std::vector<std::string>> list = DecodeStringList(*bytes);
    if (!list) eng::LogDebug("binary store: " + FileFor(name).string() + " holds no list");
    return list;
}
