// Picture bytes of any shape, as a download brings them: decoding must never crash, never
// decode a picture its header does not admit, and whatever decodes has the size its header
// claims and stays within the pixel bound.
// fuzz-sources: src/engine/render/picture_decode.cpp src/engine/desktop/sdl_picture_codec.cpp
// fuzz-libs: SDL2::SDL2 PkgConfig::SDL2_IMAGE
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <SDL.h>

#include "engine/render/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // SDL keeps its error text in a buffer made once a thread; make it before the first input.
    static const bool warm = SDL_SetError("warm") < 0;
    (void)warm;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto sprite = eng::DecodePicture(bytes);
    if (!sprite) return 0;
    const auto header = eng::ReadPictureHeader(bytes);
    if (!header || header->width != sprite->width || header->height != sprite->height ||
        static_cast<long long>(sprite->width) * sprite->height > eng::kMaxPicturePixels ||
        sprite->pixels.size() != static_cast<std::size_t>(sprite->width) * sprite->height * 4)
        std::abort();
    return 0;
}
