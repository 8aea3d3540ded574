/*
 * Turns a draw list into SDL2 calls, on a window or an off-screen surface. Draw advances the frame
 * counter, renders, presents and, every 60th frame, clears old cache entries; a screenshot renders
 * the same way but neither presents nor advances the counter. Rendering first passes the output
 * size on to the screen and cameras, then builds the list and executes its commands in order, so
 * later ones cover earlier ones. Textures and fonts are made at first use and kept in four maps; a
 * failure is stored as a null entry, so it is not retried on each frame.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "engine/resources/resources.h"

namespace eng {

namespace {

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxFontPixels = 400;
// A rendered string not drawn for this many frames is dropped.
constexpr long long kTextKeepFrames = 120;

// Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5 and so 128. Clamping comes first, since a
// value such as 1.2 would give 306 and wrap to 50 in a byte.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// Takes the surface (null: nothing) and frees it.
SDL_Texture* FromSurface(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The surface only borrows the pixels, which is why the const can be cast away: they are read
// during the upload and neither changed nor freed. They must stay alive until this returns.
SDL_Texture* UploadRgba(SDL_Renderer* r, const uint8_t* pixels, int w, int h, int pitch) {
    return FromSurface(r, SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), w, h, 32,
                                                             pitch, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

bool SyncScreenToRenderer(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    detail::SetScreenSize(w, h);
    return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlRenderer> {
        if (error) *error = why;
        return nullptr;
    };
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // SDL reads this hint when a texture is created, so it is set before the first one; 1 selects
    // linear filtering for scaled pictures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const int w = std::clamp(o.width, 16, 8192);
    const int h = std::clamp(o.height, 16, 8192);
    // This path starts no SDL video subsystem and leaves window_ null, which is what tells the
    // destructor not to shut one down.
    if (o.offscreen) {
        r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!r->surface_) return fail(SDL_GetError());
        r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
        if (!r->renderer_) return fail(SDL_GetError());
        r->software_ = true;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
        r->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
        if (!r->window_) {
            // The window is null here, so the destructor will not undo the subsystem start and it
            // is undone by hand. The message is copied first because the shutdown may replace it.
            std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return fail(why);
        }
        if (!o.software) {
            Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            r->renderer_ = SDL_CreateRenderer(r->window_, -1, flags);
            r->vsync_ = r->renderer_ && o.vsync;
        }
        if (!r->renderer_) {
            r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
            r->software_ = true;
        }
        if (!r->renderer_) return fail(SDL_GetError());
        SDL_RendererInfo info{};
        // What SDL really created overrules the request; the values set above stand only if this
        // query fails.
        if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
            r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            // The software renderer takes the flag but does not wait for the display.
            r->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !r->software_;
            LogInfo(std::string("Renderer: ") + info.name + (r->vsync_ ? ", vsync" : ""));
        }
    }
    if (TTF_Init() != 0)  // counted: each renderer starts and ends its own use
        LogError(std::string("Text drawing is off: ") + TTF_GetError());
    else
        r->ttfStarted_ = true;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->SyncScreenSize();
    return r;
}

void SdlRenderer::Free(TextTexture& t) {
    if (t.fill) SDL_DestroyTexture(t.fill);
    if (t.rim) SDL_DestroyTexture(t.rim);
}

// Releases in order of dependence: textures before the renderer they belong to, fonts before
// SDL_ttf ends, the renderer before the surface or window it draws to. It also runs on a
// half-built object when Create fails, hence the null checks.
SdlRenderer::~SdlRenderer() {
    for (auto& [k, t] : texts_) Free(t);
    for (auto& [k, t] : sprites_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : pictures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

int SdlRenderer::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (window_ && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
        mode.refresh_rate > 0)
        return std::clamp(mode.refresh_rate, 24, 500);
    return 60;
}

Camera* SdlRenderer::SyncScreenSize() {
    // Even when the size cannot be read, the cameras follow the Screen size as it stands.
    SyncScreenToRenderer(renderer_);
    return SyncCamerasToScreen();
}

void SdlRenderer::Render() {
    // Nothing runs between the two, so the camera found while syncing is the one to draw with.
    list_.Build(SyncScreenSize());
    SDL_SetRenderDrawColor(renderer_, Channel(clearColor.r), Channel(clearColor.g),
                           Channel(clearColor.b), Channel(clearColor.a));
    SDL_RenderClear(renderer_);
    for (const DrawCommand& cmd : list_.commands()) DrawCommandNow(cmd);
}

void SdlRenderer::Draw() {
    ++frame_;
    Render();
    SDL_RenderPresent(renderer_);
    if (frame_ % 60 == 0) DropStale();
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path, std::string* error) {
    // The pixels are read straight after drawing, because the content of the back buffer is
    // undefined once it has been presented.
    Render();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                           shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.string().c_str()) == 0;
    if (!ok && error) *error = SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

SDL_Texture* SdlRenderer::TextureOf(const std::shared_ptr<const Sprite>& sprite, int* w, int* h) {
    // Run-time pixels win over a resource name when a sprite has both. Their texture is found by
    // the sprite's address and uploaded once, so later changes to the pixels of the same Sprite
    // object are not seen.
    if (!sprite->pixels.empty()) {
        auto it = sprites_.find(sprite.get());
        if (it == sprites_.end()) {
            SpriteTexture t;
            t.keep = sprite;
            // Widened before multiplying, since the byte count can pass the int range: 30000 ×
            // 20000 × 4 is 2.4 billion. With too few pixels the entry is stored with a null
            // texture.
            const size_t need = static_cast<size_t>(sprite->width) * sprite->height * 4;
            if (sprite->width > 0 && sprite->height > 0 && sprite->pixels.size() >= need)
                t.texture = UploadRgba(renderer_, sprite->pixels.data(), sprite->width,
                                       sprite->height, sprite->width * 4);
            t.w = sprite->width;
            t.h = sprite->height;
            it = sprites_.emplace(sprite.get(), std::move(t)).first;
        }
        *w = it->second.w;
        *h = it->second.h;
        return it->second.texture;
    }
    if (sprite->picture.empty()) return nullptr;
    auto it = pictures_.find(sprite->picture);
    if (it == pictures_.end()) {
        PictureTexture t;
        std::optional<std::filesystem::path> file = ResolveResource(sprite->picture);
        if (!file) file = ResolveResource(sprite->picture + ".png");
        if (file) t.texture = FromSurface(renderer_, IMG_Load(file->string().c_str()));
        if (t.texture)
            SDL_QueryTexture(t.texture, nullptr, nullptr, &t.w, &t.h);
        else
            LogWarning("Cannot draw the picture \"" + sprite->picture + "\"");
        // Stored even when loading failed, so the disk is searched and the warning logged once for
        // each name.
        it = pictures_.emplace(sprite->picture, t).first;
    }
    *w = it->second.w;
    *h = it->second.h;
    return it->second.texture;
}

void SdlRenderer::DrawCommandNow(const DrawCommand& cmd) {
    const Uint8 r = Channel(cmd.color.r), g = Channel(cmd.color.g), b = Channel(cmd.color.b),
                a = Channel(cmd.color.a);
    switch (cmd.kind) {
        case DrawCommand::Kind::Solid: {
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            const SDL_FRect rect{cmd.dst.x, cmd.dst.y, cmd.dst.w, cmd.dst.h};
            SDL_RenderFillRectF(renderer_, &rect);
            break;
        }
        case DrawCommand::Kind::Sprite: {
            int tw = 0, th = 0;
            SDL_Texture* tex = cmd.sprite ? TextureOf(cmd.sprite, &tw, &th) : nullptr;
            if (!tex) break;
            // The tint is state of the texture, which other commands may share, so it is set again
            // before each copy.
            SDL_SetTextureColorMod(tex, r, g, b);
            SDL_SetTextureAlphaMod(tex, a);
            // The shown part in texture pixels: with tw 256, u0 0.25 and u1 0.5 give x 64 and
            // width 64. A very thin part is widened to one pixel, since SDL draws nothing from an
            // empty source.
            const SDL_Rect src{static_cast<int>(std::lround(cmd.u0 * tw)),
                               static_cast<int>(std::lround(cmd.v0 * th)),
                               std::max(1, static_cast<int>(std::lround((cmd.u1 - cmd.u0) * tw))),
                               std::max(1, static_cast<int>(std::lround((cmd.v1 - cmd.v0) * th)))};
            const SDL_FRect dst{cmd.dst.x, cmd.dst.y, cmd.dst.w, cmd.dst.h};
            const SDL_FPoint centre{cmd.centre.x, cmd.centre.y};
            const int flip = (cmd.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                             (cmd.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, cmd.angle, &centre,
                              static_cast<SDL_RendererFlip>(flip));
            break;
        }
        case DrawCommand::Kind::Text:
            DrawText(cmd);
            break;
    }
}

TTF_Font* SdlRenderer::Font(int pixelSize, bool bold, int outline) {
    // The outline is part of the key because it is a setting of the open font: the fill and the
    // rim of one text need two handles.
    const auto key = std::make_tuple(pixelSize, bold, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
    if (!f && !fontMissingLogged_) {
        fontMissingLogged_ = true;
        LogError(std::string("Cannot open the font: ") + TTF_GetError());
    }
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    fonts_.emplace(key, f);
    return f;
}

void SdlRenderer::DrawText(const DrawCommand& cmd) {
    if (!ttfStarted_ || !cmd.text) return;
    const Text& t = *cmd.text;
    const int size = std::clamp(static_cast<int>(std::lround(t.fontSize * cmd.textScale)), 1,
                                kMaxFontPixels);
    const int outline = t.outline > 0
                            ? std::max(1, static_cast<int>(std::lround(t.outline * cmd.textScale)))
                            : 0;
    const int column = static_cast<int>(t.alignment) % 3;  // 0 left, 1 centre, 2 right
    // Line alignment only shapes a text of several lines.
    const bool multiline = t.text.find('\n') != std::string::npos;
    // Colours are not in the key, since the texture is white and tinted for each draw. A single
    // line uses 0 for its alignment, so the same word placed left and right shares one texture.
    const TextKeyView key{t.text, size, t.bold, outline, multiline ? column : 0};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture tt;
        const SDL_Color white{255, 255, 255, 255};
        const int align = key.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                          : key.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                           : TTF_WRAPPED_ALIGN_RIGHT;
        // The fill, or with an outline width the rim drawn under it.
        auto render = [&](int rimPixels, int* w, int* h) -> SDL_Texture* {
            TTF_Font* f = Font(size, t.bold, rimPixels);
            if (!f) return nullptr;
            // Set before each rendering because fonts are shared by texts with different
            // alignments.
            TTF_SetFontWrappedAlign(f, align);
            SDL_Texture* tex =
                FromSurface(renderer_, TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), white, 0));
            if (tex) SDL_QueryTexture(tex, nullptr, nullptr, w, h);
            return tex;
        };
        tt.fill = render(0, &tt.w, &tt.h);
        if (outline > 0) tt.rim = render(outline, &tt.rimW, &tt.rimH);
        it = texts_.emplace(TextKey{t.text, size, t.bold, outline, key.align}, tt).first;
    }
    TextTexture& tt = it->second;
    // Marked even when the fill is null, so a string that cannot be rendered is not tried anew
    // while it keeps being drawn.
    tt.lastUsed = frame_;
    if (!tt.fill) return;
    // Place the block in the box by the alignment; it may overflow the box.
    const int row = static_cast<int>(t.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // A block 40 wide in a box at x 10 with width 100 is centred at 10 + 30 = 40; one 140 wide
    // starts at -10.
    const float x = column == 0   ? cmd.dst.x
                    : column == 1 ? cmd.dst.x + (cmd.dst.w - tt.w) * 0.5f
                                  : cmd.dst.x + cmd.dst.w - tt.w;
    const float y = row == 0   ? cmd.dst.y
                    : row == 1 ? cmd.dst.y + (cmd.dst.h - tt.h) * 0.5f
                               : cmd.dst.y + cmd.dst.h - tt.h;
    if (tt.rim) {
        const Color& oc = t.outlineColor;
        SDL_SetTextureColorMod(tt.rim, Channel(oc.r), Channel(oc.g), Channel(oc.b));
        SDL_SetTextureAlphaMod(tt.rim, Channel(oc.a * cmd.color.a));
        // The rim texture is larger by the outline on each side, so it starts that much further up
        // and left to keep its letters under the fill. Whole pixel positions keep the filtering
        // from blurring the text.
        const SDL_FRect rim{std::floor(x) - outline, std::floor(y) - outline,
                            static_cast<float>(tt.rimW), static_cast<float>(tt.rimH)};
        SDL_RenderCopyF(renderer_, tt.rim, nullptr, &rim);
    }
    SDL_SetTextureColorMod(tt.fill, Channel(cmd.color.r), Channel(cmd.color.g),
                           Channel(cmd.color.b));
    SDL_SetTextureAlphaMod(tt.fill, Channel(cmd.color.a));
    const SDL_FRect dst{std::floor(x), std::floor(y), static_cast<float>(tt.w),
                        static_cast<float>(tt.h)};
    SDL_RenderCopyF(renderer_, tt.fill, nullptr, &dst);
}

void SdlRenderer::DropStale() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Checked every 60 frames, so a string goes 121 to 180 frames after its last use: one last
        // drawn in frame 60 is 120 old at frame 180, and is kept until 240.
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            Free(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // A sprite only the cache still holds can never be drawn again.
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // The count includes keep itself, so 1 means nothing else owns the sprite. Erasing the
        // entry then frees the sprite too, after which its address may be used by another.
        if (it->second.keep.use_count() == 1) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
