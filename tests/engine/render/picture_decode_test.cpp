/*
 * Checks eng::DecodePicture on real files and on files whose headers claim other sizes. Written
 * has SDL encode a tiny picture in memory, and the Claiming helpers overwrite only the size fields
 * of such a file, so the claimed size and the pixel data disagree. One test compares decoded
 * pixels with the ones drawn, the other matches each refusal with its reason.
 */
#include "engine/render/picture_decode.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

namespace {

// A 3 x 2 picture of distinct colours, written by SDL in the given format.
std::string Written(const char* format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int i = 0; i < 6; ++i) {
        // Rows are pitch bytes apart, which may be more than 3 * 4. Pixel 5 lands in row 1, column
        // 2 with red 200 and green 50, the values the decoding test looks for.
        uint8_t* p = px + (i / 3) * s->pitch + (i % 3) * 4;
        p[0] = static_cast<uint8_t>(40 * i);
        p[1] = static_cast<uint8_t>(200 - 30 * i);
        p[2] = 77;
        p[3] = 255;
    }
    // The memory stream cannot grow, so the buffer starts at 65536 bytes and is cut to the
    // position where the writer stopped.
    std::string out(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    const std::string f = format;
    if (f == "png") IMG_SavePNG_RW(s, rw, 0);
    if (f == "jpg") IMG_SaveJPG_RW(s, rw, 0, 95);
    if (f == "bmp") SDL_SaveBMP_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

void PutBig(std::string& s, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
}
void PutLittle(std::string& s, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A well-formed PNG (its IHDR checksum mended) that claims w x h: the picture bomb.
std::string PngClaiming(uint32_t w, uint32_t h) {
    std::string png = Written("png");
    PutBig(png, 16, w, 4);
    PutBig(png, 20, h, 4);
    // The checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is
    // stored right after them at 29. It has to be computed after both sizes are in place, or the
    // file would be refused for its checksum instead of its size.
    PutBig(png, 29, Crc32(std::string_view(png).substr(12, 17)), 4);
    return png;
}

std::string JpegClaiming(uint32_t w, uint32_t h) {
    std::string jpg = Written("jpg");
    // The frame header holds a marker, a two-byte length and one byte of precision before the
    // sizes, and height comes before width.
    const size_t sof = jpg.find("\xff\xc0");
    PutBig(jpg, sof + 5, h, 2);
    PutBig(jpg, sof + 7, w, 2);
    return jpg;
}

std::string BmpClaiming(int32_t w, int32_t h) {
    std::string bmp = Written("bmp");
    // BMP sizes are little-endian and signed; a negative height means that rows run from the top
    // down.
    PutLittle(bmp, 18, static_cast<uint32_t>(w), 4);
    PutLittle(bmp, 22, static_cast<uint32_t>(h), 4);
    return bmp;
}

TEST(DecodePicture, ReadsEachFormatItTakes) {
    for (const char* format : {"png", "jpg", "bmp"}) {
        SCOPED_TRACE(format);
        const std::string bytes = Written(format);
        std::string error;
        auto sprite = eng::DecodePicture(bytes, &error);
        ASSERT_TRUE(sprite) << error;
        EXPECT_EQ(sprite->width, 3);
        EXPECT_EQ(sprite->height, 2);
        ASSERT_EQ(sprite->pixels.size(), 3u * 2 * 4);
        EXPECT_EQ(sprite->pixels[5 * 4 + 3], 255);
        if (std::string(format) == "jpg") continue;  // lossy, and blurred at this size
        EXPECT_EQ(sprite->pixels[5 * 4 + 0], 200);
        EXPECT_EQ(sprite->pixels[5 * 4 + 1], 50);
    }
}

TEST(DecodePicture, RefusesFromTheHeaderWithTheReason) {
    const std::string png = Written("png");
    // The sizes sit around the limits: 8193 is one pixel over the side limit, while 8000 x 8000
    // passes it but makes 64000000 pixels. Cutting a PNG at 20 bytes loses the height; cutting at
    // 40 keeps the whole 33-byte header, so only reading the pixels can fail.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"png bomb 30000 x 30000", PngClaiming(30000, 30000), "over the 8192-pixel side limit"},
        {"png one side too long", PngClaiming(8193, 1), "over the 8192-pixel side limit"},
        {"png side beyond int", PngClaiming(0x80000000u, 2), "over the 8192-pixel side limit"},
        {"png too many pixels", PngClaiming(8000, 8000), "over the 16777216-pixel limit"},
        {"png of no area", PngClaiming(0, 5), "has no area"},
        {"jpeg bomb", JpegClaiming(30000, 30000), "over the 8192-pixel side limit"},
        {"jpeg of height to come", JpegClaiming(30, 0), "has no area"},
        {"bmp bomb", BmpClaiming(30000, -30000), "over the 8192-pixel side limit"},
        {"png header cut short", png.substr(0, 20), "header is damaged"},
        {"jpeg without a frame", std::string("\xff\xd8\xff\xd9", 4), "header is damaged"},
        {"svg text", "<svg width='99999' height='99999'/>", "not a PNG, JPEG or BMP"},
        {"png pixels cut off", png.substr(0, 40), "damaged picture"},
        {"nothing", "", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(eng::DecodePicture(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
