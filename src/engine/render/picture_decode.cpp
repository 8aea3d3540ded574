/*
 * Finds a picture's format and claimed size from its leading bytes, and lets pixels be decoded
 * only once those claims are within limits. ReadPictureHeader picks a parser by signature, and
 * each parser checks the byte count before reading a field. DecodePicture applies the byte, side
 * and pixel limits in turn, then hands over to DecodePixels.
 */
#include "engine/render/picture_decode.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace eng {

namespace {

// Widened to 32 bits before shifting, so Big32 can build values with the top bit set without
// signed overflow. Bytes 00 00 02 D0 give 720.
uint32_t Big16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Big32(const unsigned char* p) { return (Big16(p) << 16) | Big16(p + 2); }
uint32_t Little16(const unsigned char* p) { return (uint32_t{p[1]} << 8) | p[0]; }
uint32_t Little32(const unsigned char* p) { return (Little16(p + 2) << 16) | Little16(p); }

std::optional<PictureHeader> PngHeader(const unsigned char* b, std::size_t n) {
    // The reader takes IHDR only as the first chunk, so its size is the one decoded.
    if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return std::nullopt;
    return PictureHeader{PictureFormat::Png, Big32(b + 16), Big32(b + 20)};
}

// Walks the segments from just after the two-byte start marker. In FF D8 FF E0 00 10, the marker
// at 2 moves i to 4, the length 16 moves it to 20, and the next marker is expected there.
std::optional<PictureHeader> JpegHeader(const unsigned char* b, std::size_t n) {
    // Markers up to the first start-of-frame, which is the one the reader decodes.
    std::size_t i = 2;
    while (i + 1 < n) {
        if (b[i] != 0xFF) return std::nullopt;
        const unsigned char m = b[i + 1];
        if (m == 0xFF) {
            ++i;  // fill byte
            continue;
        }
        i += 2;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        // End of image or start of scan means no frame header came first; past a scan marker the
        // bytes are no longer a plain chain of segments.
        if (m == 0xD9 || m == 0xDA || i + 2 > n) return std::nullopt;
        const std::size_t length = Big16(b + i);
        // C4, C8 and CC lie within the start-of-frame range but do not start a frame, so they are
        // skipped by length like other segments.
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            // From i come the length (2 bytes), the sample precision (1), the height (2) and the
            // width (2): seven bytes, height before width.
            if (length < 7 || i + 7 > n) return std::nullopt;
            return PictureHeader{PictureFormat::Jpeg, Big16(b + i + 5), Big16(b + i + 3)};
        }
        // The length counts its own two bytes, so a smaller one is damaged; refusing it also keeps
        // the walk moving forward.
        if (length < 2) return std::nullopt;
        i += length;
    }
    return std::nullopt;
}

std::optional<PictureHeader> BmpHeader(const unsigned char* b, std::size_t n) {
    if (n < 22) return std::nullopt;
    const uint32_t info = Little32(b + 14);
    // The 12-byte info header stores 16-bit sizes; those of 40 bytes and up store signed 32-bit
    // ones, ending at byte 26.
    if (info == 12)
        return PictureHeader{PictureFormat::Bmp, Little16(b + 18), Little16(b + 20)};
    if (info < 40 || n < 26) return std::nullopt;
    // Sign-extended through int32_t, then widened, so negating even the lowest 32-bit height
    // cannot overflow. A negative width stays negative for the caller to refuse.
    const long long w = static_cast<int32_t>(Little32(b + 18));
    const long long h = static_cast<int32_t>(Little32(b + 22));  // negative: rows top down
    return PictureHeader{PictureFormat::Bmp, w, h < 0 ? -h : h};
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8))) return PngHeader(b, n);
    if (bytes.starts_with("\xff\xd8")) return JpegHeader(b, n);
    if (bytes.starts_with("BM")) return BmpHeader(b, n);
    return std::nullopt;
}

std::optional<Sprite> DecodePicture(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Sprite> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty picture data");
    if (bytes.size() > kMaxPictureBytes)
        return fail("picture data of " + std::to_string(bytes.size()) + " bytes is over the " +
                    std::to_string(kMaxPictureBytes) + "-byte limit");
    const auto header = ReadPictureHeader(bytes);
    if (!header) return fail("not a PNG, JPEG or BMP picture, or its header is damaged");
    const long long w = header->width, h = header->height;
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    if (w <= 0 || h <= 0) return fail("picture of " + size + " pixels has no area");
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        return fail("picture of " + size + " pixels is over the " +
                    std::to_string(kMaxPictureSide) + "-pixel side limit");
    // Needed besides the side limit: 8192 x 8192 passes that but has 67108864 pixels, while 8192 x
    // 2048 meets this limit of 16777216 exactly.
    if (w * h > kMaxPicturePixels)
        return fail("picture of " + size + " pixels is over the " +
                    std::to_string(kMaxPicturePixels) + "-pixel limit");

    return DecodePixels(bytes, header->format, static_cast<int>(w), static_cast<int>(h), error);
}

}  // namespace eng
