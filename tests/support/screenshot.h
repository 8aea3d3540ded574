#pragma once
// A screenshot read back from its PNG file, for checking what a window test drew.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace screenshot {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

class Shot {
public:
    explicit Shot(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            s_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (s_) SDL_FreeSurface(s_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool ok() const { return s_; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }
    // y from the top, as the file's rows run.
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, s_->w - 1);
        y = std::clamp(y, 0, s_->h - 1);
        const auto* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        Rgb m;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Rgb c = At(x, y);
                m.r += c.r;
                m.g += c.g;
                m.b += c.b;
            }
        if (n) m = {m.r / n, m.g / n, m.b / n};
        return m;
    }
    int Count(int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
    // The share of pixels of a box brighter than a level (text on dark panels).
    float Bright(int x0, int y0, int x1, int y1, float level = 0.8f) const {
        int n = 0, hit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Rgb c = At(x, y);
                hit += (c.r + c.g + c.b) / 3 > level ? 1 : 0;
            }
        return n ? static_cast<float>(hit) / static_cast<float>(n) : 0.0f;
    }

private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace screenshot
