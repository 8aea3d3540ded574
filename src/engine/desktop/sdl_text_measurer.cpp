/*
 * Measures text through SDL2_ttf, taking each font from a cache filled on first use, and turns to
 * a fixed-metrics measurer when a font or a measurement fails.
 */
#include "engine/desktop/sdl_text_measurer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

namespace eng {

namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

std::unique_ptr<SdlTextMeasurer> SdlTextMeasurer::Create() {
    if (TTF_Init() != 0) return nullptr;  // counted: paired with the TTF_Quit of the destructor
    std::unique_ptr<SdlTextMeasurer> m(new SdlTextMeasurer());
    // Opening one font here tells early whether the regular face can be loaded.
    if (!m->Font(24, false)) return nullptr;
    return m;
}

SdlTextMeasurer::~SdlTextMeasurer() {
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
}

TTF_Font* SdlTextMeasurer::Font(int size, bool bold) {
    // Clamped before the lookup, so 0 and 1 share one entry, as do 400 and 500.
    size = std::clamp(size, 1, 400);
    const auto key = std::make_pair(size, bold);
    auto it = fonts_.find(key);
    // A failed open is kept as null, so that size and weight is not tried again.
    if (it == fonts_.end()) it = fonts_.emplace(key, TTF_OpenFont(bold ? kBold : kRegular, size)).first;
    return it->second;
}

float SdlTextMeasurer::LineWidth(std::string_view utf8, int fontSize, bool bold) {
    TTF_Font* f = Font(fontSize, bold);
    if (!f) return fallback_.LineWidth(utf8, fontSize, bold);
    if (utf8.empty()) return 0;
    // SDL2_ttf needs a terminated string, which a view does not promise; the buffer keeps its
    // capacity between calls.
    thread_local std::string line;
    line.assign(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return fallback_.LineWidth(utf8, fontSize, bold);
    return static_cast<float>(w);
}

float SdlTextMeasurer::LineHeight(int fontSize, bool bold) {
    TTF_Font* f = Font(fontSize, bold);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : fallback_.LineHeight(fontSize, bold);
}

}  // namespace eng
