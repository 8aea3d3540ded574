#pragma once
// Turns downloaded picture bytes (PNG, JPEG or BMP) into an RGBA sprite.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/sprite.h"

namespace eng {

inline constexpr std::size_t kMaxPictureBytes = 32u << 20;
inline constexpr int kMaxPictureSide = 8192;
// Bounds the decoded RGBA bytes (64 MiB) whatever the file claims.
inline constexpr long long kMaxPicturePixels = 4096LL * 4096;

enum class PictureFormat { Png, Jpeg, Bmp };

struct PictureHeader {
    PictureFormat format;
    long long width = 0, height = 0;  // as the file claims them, before any check
};

// The format and size a picture's first bytes claim; nothing for another format or a header
// that is cut short or damaged.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes);

// Nothing (and *error says why) for bytes that are not a PNG, JPEG or BMP picture, more than
// kMaxPictureBytes, or a picture whose header claims a side beyond kMaxPictureSide or more
// than kMaxPicturePixels: those are refused from the header, before anything is decoded.
std::optional<Sprite> DecodePicture(std::string_view bytes, std::string* error = nullptr);

// The codec under DecodePicture and the picture writer; they live with the rest of the SDL
// code (desktop/sdl_picture_codec.cpp), and headless runs use them too.
// Pixels of a picture whose header was checked as `format`, w x h; nothing when the pixels
// are damaged or disagree with the header.
std::optional<Sprite> DecodePixels(std::string_view bytes, PictureFormat format, int w, int h,
                                   std::string* error);
// PNG bytes of an RGBA sprite; empty when it cannot be written.
std::string EncodePng(const Sprite& sprite);

}  // namespace eng
