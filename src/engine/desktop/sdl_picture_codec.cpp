// SDL_image behind the picture decoder and writer of render/picture_decode.h.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/render/picture_decode.h"

namespace eng {

namespace {

// Lets DecodePixels report and leave in one return statement; with a null error the text is
// dropped.
std::optional<Sprite> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// Appends whatever SDL writes to a string.
SDL_RWops* StringSink(std::string* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // SDL takes plain function pointers, so the lambdas below capture nothing and reach the string
    // through data1. The string is borrowed: it must outlive the stream, and close frees only the
    // SDL_RWops.
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // With 100 bytes written, asking for the position gives 100 and so does seeking to 100;
        // seeking to 50 gives -1.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        // Only asking where the end is makes sense for an append-only sink.
        if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return size;
        if (whence == RW_SEEK_SET && offset == size) return size;
        return -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of items, not bytes, and append has taken them all.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

// Decodes a picture whose format and size the caller already knows, into RGBA rows without
// padding. A failure frees what was loaded and returns nothing.
std::optional<Sprite> DecodePixels(std::string_view bytes, PictureFormat format, int w, int h,
                                   std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Fail(error, SDL_GetError());
    // The reader of the format the header named: SDL_image's own guess would hand any bytes
    // holding "<svg" to its SVG renderer.
    SDL_Surface* loaded = format == PictureFormat::Png    ? IMG_LoadPNG_RW(rw)
                          : format == PictureFormat::Jpeg ? IMG_LoadJPG_RW(rw)
                                                                  : IMG_LoadBMP_RW(rw);
    // Closed whether or not loading worked: these loaders leave the stream open, and the surface
    // has its own pixels.
    SDL_RWclose(rw);
    if (!loaded) return Fail(error, std::string("damaged picture: ") + IMG_GetError());
    if (loaded->w != w || loaded->h != h) {
        SDL_FreeSurface(loaded);
        return Fail(error, "damaged picture: its header and its pixels disagree on its size");
    }
    // RGBA32 is the byte order R, G, B, A in memory on any machine, so palette, grey and 24-bit
    // pictures all come out alike.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Fail(error, SDL_GetError());

    Sprite sprite;
    sprite.width = rgba->w;
    sprite.height = rgba->h;
    sprite.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    // SDL may pad its rows, so they are copied one by one: the target advances by width * 4 bytes,
    // the source by pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(sprite.pixels.data() + y * row, src + static_cast<std::size_t>(y) * rgba->pitch,
                    row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return sprite;
}

std::string EncodePng(const Sprite& sprite) {
    // The surface below reads width * height * 4 bytes from the pixels, so the sizes must agree
    // first: a 2 × 3 sprite needs exactly 24.
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.pixels.size() != static_cast<std::size_t>(sprite.width) * sprite.height * 4)
        return "";
    // The surface borrows the sprite's pixels without copying. The const is cast away only to suit
    // SDL's signature, as saving just reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(sprite.pixels.data()), sprite.width, sprite.height, 32,
        sprite.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return "";
    std::string png;
    SDL_RWops* sink = StringSink(&png);
    // The 1 has SDL_image close the sink, so it is not closed here. A null sink skips the save,
    // and the surface is still freed.
    const bool ok = sink && IMG_SavePNG_RW(surface, sink, 1) == 0;
    SDL_FreeSurface(surface);
    // Some bytes may have been written before a failure; they are dropped, so no cut-off PNG gets
    // out.
    return ok ? png : "";
}

}  // namespace eng
