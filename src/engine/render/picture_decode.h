#pragma once
// Turns downloaded picture bytes (PNG, JPEG, BMP, ...) into an RGBA sprite.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/sprite.h"

namespace eng {

inline constexpr std::size_t kMaxPictureBytes = 32u << 20;
inline constexpr int kMaxPictureSide = 8192;

// Nothing (and *error says why) for bytes that are not a picture, more than kMaxPictureBytes,
// or a picture wider or higher than kMaxPictureSide.
std::optional<Sprite> DecodePicture(std::string_view bytes, std::string* error = nullptr);

}  // namespace eng
