#include "engine/render/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng {

std::optional<Sprite> DecodePicture(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Sprite> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty picture data");
    if (bytes.size() > kMaxPictureBytes) return fail("picture data too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return fail(std::string("not a picture: ") + IMG_GetError());
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxPictureSide ||
        loaded->h > kMaxPictureSide) {
        SDL_FreeSurface(loaded);
        return fail("picture size out of range");
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());

    Sprite sprite;
    sprite.width = rgba->w;
    sprite.height = rgba->h;
    sprite.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(sprite.pixels.data() + y * row, src + static_cast<std::size_t>(y) * rgba->pitch,
                    row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return sprite;
}

}  // namespace eng
