#include "engine/audio/audio_sniff.h"

#include <sndfile.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

namespace eng {
namespace {

// The decoder's file access over a plain stream: read-only, and with no name to go by.
sf_count_t Length(void* user) {
    auto* f = static_cast<std::FILE*>(user);
    const long at = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long end = std::ftell(f);
    std::fseek(f, at, SEEK_SET);
    return end;
}
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<std::FILE*>(user);
    if (std::fseek(f, static_cast<long>(offset), whence) != 0) return -1;
    return std::ftell(f);
}
sf_count_t Read(void* into, sf_count_t count, void* user) {
    return static_cast<sf_count_t>(
        std::fread(into, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(user)));
}
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t Tell(void* user) {
    return std::ftell(static_cast<std::FILE*>(user));
}

// An MPEG audio frame header: the sync bits, and no reserved version, layer, bit rate or
// sample rate.
bool IsMpegFrameHeader(const unsigned char* b) {
    return b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && ((b[1] >> 3) & 3) != 1 &&
           ((b[1] >> 1) & 3) != 0 && (b[2] >> 4) != 15 && ((b[2] >> 2) & 3) != 3;
}

}  // namespace

bool MayBeAudio(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".mp3") return true;  // only this name makes the decoder guess
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) return true;  // the decoder says why it cannot open it
    // A tag first, or a frame within the first bytes: an MP3 may start with a damaged tag or
    // other bytes before its first frame.
    static constexpr std::size_t kLook = 64 * 1024;
    auto bytes = std::make_unique<std::array<unsigned char, kLook>>();
    const std::size_t got = std::fread(bytes->data(), 1, kLook, f.get());
    if (got >= 3 && bytes->at(0) == 'I' && bytes->at(1) == 'D' && bytes->at(2) == '3') return true;
    for (std::size_t i = 0; i + 3 < got; ++i)
        if (IsMpegFrameHeader(bytes->data() + i)) return true;
    // Another format under this name (a WAV of silence, say), which the decoder knows by its
    // contents.
    std::rewind(f.get());
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* known = sf_open_virtual(&io, SFM_READ, &info, f.get());
    if (known) sf_close(known);
    return known != nullptr;
}

}  // namespace eng
