/*
 * Draws a frame's command list through SDL, either into a window or into an offscreen surface, and
 * can save that frame as a PNG. Render syncs the screen size, builds the list, works out how much
 * of the frame can be skipped, and hands the rest to DrawCommandNow, which draws solids, pictures
 * and texts. With the software renderer, pictures are scaled and cut here before SDL copies them.
 * Textures for sprites, stretches and strings are cached between frames. Entries for stretches and
 * strings carry the number of the frame that last used them, which Draw advances and DropStale
 * compares.
 */
#include "engine/desktop/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/resources/resources.h"

namespace eng {

namespace {

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// DrawText clamps the scaled font size to this, which bounds the size of the textures a large text
// scale can ask for.
constexpr int kMaxFontPixels = 400;
// A rendered string not drawn for this many frames is dropped.
constexpr long long kTextKeepFrames = 120;

// Rounds to the nearest step: 0.5 gives 127.5, which becomes 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// Takes the surface (null: nothing) and frees it.
SDL_Texture* FromSurface(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    // Freed whether or not the texture could be made, so the caller has no surface left to look
    // after.
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The bars' picture: this small, so that scaling it up blurs it; this bright (per cent of the
// screen's own); taken again every so many frames.
constexpr int kBarW = 18, kBarH = 32;
constexpr uint32_t kBarDim = 60;
constexpr long long kBarEveryFrames = 4;

// SDL_Rect from a float box as SDL's software renderer takes it (each value cut toward zero),
// held within a range where the arithmetic below cannot overflow.
SDL_Rect TruncatedRect(const PixelRect& r) {
    // Two values held to 1e9 add up to at most 2e9, which still fits a 32-bit int, so sums such as
    // d.x + d.w are possible without widening. Cutting toward zero turns 799.6 into 799 and -0.5
    // into 0.
    auto cut = [](float v) {
        return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
    };
    return {cut(r.x), cut(r.y), cut(r.w), cut(r.h)};
}

}  // namespace

// Fits the game's screen into the renderer's output and points the viewport at it. On false
// nothing has been changed: the Screen size, its offset and the viewport all keep their earlier
// values.
bool SyncScreenToRenderer(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    const Letterbox box = detail::ScreenLetterbox(w, h);
    detail::SetScreenSize(box.width, box.height);
    detail::SetScreenOffset(box.x, box.y);
    const SDL_Rect view{box.x, box.y, box.width, box.height};
    // A null viewport means the whole target, used when the box fills the output. Otherwise later
    // drawing is placed relative to the box's corner.
    SDL_RenderSetViewport(renderer, box.x == 0 && box.y == 0 && box.width == w && box.height == h ? nullptr : &view);
    return true;
}

// Returns null on failure and puts the reason in error if that is given. The half-built renderer
// is owned by r, so returning early runs the destructor, which releases whatever was made so far.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlRenderer> {
        if (error) *error = why;
        return nullptr;
    };
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // SDL reads this hint when a texture is created, so it must be set before the first one. "1"
    // asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const int w = std::clamp(o.width, 16, 8192);
    const int h = std::clamp(o.height, 16, 8192);
    // Offscreen drawing needs neither a window nor the video subsystem: the software renderer
    // draws straight into surface_, which must outlive it.
    if (o.offscreen) {
        r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!r->surface_) return fail(SDL_GetError());
        r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
        if (!r->renderer_) return fail(SDL_GetError());
        r->software_ = true;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
        // When no display opens, SDL falls back to a driver that shows nothing; a window
        // there is only wanted when asked for by name.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            // The destructor quits the subsystem only when window_ is set, so a failure before the
            // window exists has to undo the init here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            // Lists the display variables that are set, so the message can read "no display can be
            // opened (DISPLAY=:1)". Without any, the brackets are left out.
            std::string named;
            for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
                if (const char* v = SDL_getenv(var); v && *v)
                    named += (named.empty() ? "" : ", ") + std::string(var) + "=" + v;
            return fail("no display can be opened" +
                        (named.empty() ? std::string() : " (" + named + ")"));
        }
        // The software renderer draws into the window's own framebuffer, not through a second,
        // GL renderer that SDL would otherwise put under it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
        if (!r->window_) {
            // Copied before the quit, which may change SDL's error text.
            std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return fail(why);
        }
        if (!o.software) {
            Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            r->renderer_ = SDL_CreateRenderer(r->window_, -1, flags);
            r->vsync_ = r->renderer_ && o.vsync;
        }
        // Reached with no renderer either because software was asked for or because the
        // accelerated one could not be made; both end up with the software renderer.
        if (!r->renderer_) {
            r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
            r->software_ = true;
        }
        if (!r->renderer_) return fail(SDL_GetError());
        // What SDL reports replaces the guesses made above, since a renderer may differ from what
        // was requested. software_ matters beyond the log: it decides whether pictures keep a
        // pixel copy and whether a snapshot of the screen is used.
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
            r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            // The software renderer takes the flag but does not wait for the display.
            r->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !r->software_;
            LogInfo(std::string("Renderer: ") + info.name + (r->vsync_ ? ", vsync" : ""));
        }
    }
    // A failure here does not fail Create: DrawText returns at once while ttfStarted_ is unset,
    // and everything else still draws.
    if (TTF_Init() != 0)  // counted: each renderer starts and ends its own use
        LogError(std::string("Text drawing is off: ") + TTF_GetError());
    else
        r->ttfStarted_ = true;
    // Applies to filled rectangles, so that a solid with alpha below 255 mixes with what lies
    // under it. Textures carry their own blend mode.
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->SyncScreenSize();
    return r;
}

// Leaves the pointers as they are: the callers drop the entry, or the whole cache, right after.
void SdlRenderer::Free(TextTexture& t) {
    if (t.fill) SDL_DestroyTexture(t.fill);
    if (t.rim) SDL_DestroyTexture(t.rim);
}

// Resets the entry as well, so a second call on it does nothing.
void SdlRenderer::Free(Picture& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.pixels) SDL_FreeSurface(p.pixels);
    p = {};
}

// The order matters. Textures go before the renderer, because destroying a renderer also destroys
// its textures and leaves their pointers invalid. Fonts are closed before TTF_Quit, and the
// renderer goes before the surface or window it draws to.
SdlRenderer::~SdlRenderer() {
    for (auto& [k, t] : texts_) Free(t);
    for (Stretch& s : stretches_) SDL_DestroyTexture(s.texture);
    if (snapshot_.texture) SDL_DestroyTexture(snapshot_.texture);
    if (barPicture_) SDL_DestroyTexture(barPicture_);
    for (auto& [k, t] : sprites_) Free(t.picture);
    for (auto& [k, t] : pictures_) Free(t);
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

// Rate of the display the window is on now, held to 24..500. Offscreen, or when the display
// reports no rate, the answer is 60.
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

// True when this command hides everything drawn before it: a whole, unturned picture at full
// alpha, with no see-through pixel, reaching all four edges. A colour tint does not matter, as it
// leaves the pixels opaque. MakePicture works out opaque just for pictures with a pixel copy, that
// is with the software renderer.
bool SdlRenderer::CoversScreen(const DrawCommand& cmd) {
    if (cmd.kind != DrawCommand::Kind::Sprite || !cmd.sprite || cmd.color.a < 1.0f ||
        cmd.angle != 0.0f || cmd.u0 != 0.0f || cmd.v0 != 0.0f || cmd.u1 != 1.0f ||
        cmd.v1 != 1.0f)
        return false;
    const Picture* p = PictureOf(cmd.sprite);
    int sw = 0, sh = 0;
    SDL_GetRendererOutputSize(renderer_, &sw, &sh);
    // Cut the same way as the drawing cuts it, so a box 799.6 wide at x 0 counts as 799 and does
    // not cover an 800 pixel screen.
    const SDL_Rect d = TruncatedRect(cmd.dst);
    return p && p->texture && p->opaque && d.x <= 0 && d.y <= 0 && int64_t{d.x} + d.w >= sw &&
           int64_t{d.y} + d.h >= sh;
}

// Copies the screen as it stands, with the first count commands drawn, into a texture that later
// frames can start from. The caller makes sure the screen fills the window, so the pixels read
// match w by h.
void SdlRenderer::TakeSnapshot(size_t count, int w, int h) {
    if (snapshot_.texture && (snapshot_.w != w || snapshot_.h != h)) {
        SDL_DestroyTexture(snapshot_.texture);
        snapshot_.texture = nullptr;
    }
    // Zero marks the snapshot as unusable. It stays so through every early return below, and count
    // is set only once the pixels have been read.
    snapshot_.count = 0;
    if (!snapshot_.texture) {
        snapshot_.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!snapshot_.texture) return;
        snapshot_.w = w;
        snapshot_.h = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(snapshot_.texture, nullptr, &pixels, &pitch) != 0) return;
    // Reads straight into the locked texture, without a buffer in between.
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels,
                                           pitch) == 0;
    SDL_UnlockTexture(snapshot_.texture);
    if (!read) return;
    snapshot_.count = count;
    // The commands were drawn over this colour, so Render uses the snapshot only while clearColor
    // is still the same.
    snapshot_.clear = clearColor;
}

void SdlRenderer::Render() {
    // Nothing runs between the two, so the camera found while syncing is the one to draw with.
    list_.Build(SyncScreenSize());
    // Starts anew for this frame; Note raises it with each drawing that reports its size.
    largest_ = {};
    const auto& commands = list_.commands();
    // The commands this frame begins with as the last one did (texts never: their strings
    // change under the same command) leave the screen as they left it then.
    drawing_.clear();
    // Stops at a clipped command too, because the entries do not hold a clip box and could not
    // tell two of them apart. The entries therefore line up with the start of commands, index for
    // index.
    for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::Text || c.clipped) break;
        drawing_.push_back({c.sprite.get(), c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.u0, c.v0, c.u1, c.v1, c.angle, c.color,
                            c.flipX, c.flipY});
    }
    // Length of the run both frames share at their start. Say 10 commands differ from index 7 on:
    // same is 7, so this frame draws 0 to 6, takes a snapshot with count 7, then draws 7 to 9. If
    // the next frame again shares 7, it copies the snapshot and draws from 7.
    size_t same = 0;
    while (same < drawing_.size() && same < drawn_.size() && drawing_[same] == drawn_[same])
        ++same;
    // After the swap drawn_ holds this frame's run, for use below and in the next comparison; the
    // old vector's storage is reused next time.
    std::swap(drawing_, drawn_);
    // The kept screen shows its frame's first commands: once a frame begins otherwise (the
    // stage moved), it stays wrong for every frame after, however alike those are.
    if (snapshot_.count > same) snapshot_.count = 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A letterboxed screen is read back as part of the window: not kept.
    const bool keep = software_ && !directBlits && w == Screen::width() && h == Screen::height();
    // Nothing drawn before an opaque picture over the whole screen can be seen.
    size_t cover = commands.size();
    // Searched from the back, so the last covering picture wins and the most commands are skipped.
    // Only the run in drawn_ is looked at, so a clipped picture, which could not cover the screen,
    // is not mistaken for a cover.
    if (!directBlits)
        for (size_t i = drawn_.size(); i-- > 0;)
            if (CoversScreen(commands[i])) {
                cover = i;
                break;
            }
    // Index of the first command that still has to be drawn; each branch below prepares the screen
    // to match it.
    size_t from = 0;
    const Letterbox box = detail::ScreenLetterbox(w, h);
    const bool bars = box.width < w || box.height < h;
    if (bars) {
        DrawBars(w, h, {box.x, box.y, box.width, box.height});
        // DrawBars has already filled the screen box with the clear colour, so the cover only
        // shortens the list here.
        if (cover < commands.size()) from = cover;
    } else if (keep && snapshot_.count > 0 && snapshot_.count <= same && snapshot_.w == w &&
        snapshot_.h == h && snapshot_.clear == clearColor &&
        (cover == commands.size() || cover < snapshot_.count)) {
        // Without blending the copy replaces every pixel, so no clear is needed first. A cover at
        // or after the snapshot's end takes the other branch instead, because it would hide the
        // copy anyway.
        SDL_SetTextureBlendMode(snapshot_.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, snapshot_.texture, nullptr, nullptr);
        from = snapshot_.count;
    } else if (cover < commands.size()) {
        from = cover;
    } else {
        SDL_SetRenderDrawColor(renderer_, Channel(clearColor.r), Channel(clearColor.g),
                               Channel(clearColor.b), Channel(clearColor.a));
        SDL_RenderClear(renderer_);
    }
    for (size_t i = from; i < commands.size(); ++i) {
        // Kept once a longer run of commands stays the same (a copy of the screen costs less
        // than a few pictures).
        if (keep && i == same && same > from && same >= 2) TakeSnapshot(same, w, h);
        DrawCommandNow(commands[i]);
    }
    // When the whole list is unchanged the loop ends before i reaches same, so the snapshot is
    // taken here.
    if (keep && same == commands.size() && same > from && same >= 2) TakeSnapshot(same, w, h);
    // A clip left over from the last command would cut the copies and fills that the next frame
    // begins with.
    if (clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
    // Taken after the commands are drawn, so the bars show a slightly older picture than the
    // screen between them. On the first frame with bars there is none yet and they stay black.
    if (bars && (!barPicture_ || frame_ % kBarEveryFrames == 0)) KeepBarPicture();
}

// Paints the window behind a letterboxed screen, then prepares the screen box itself. On return
// the viewport is that box, which both the commands and KeepBarPicture rely on.
void SdlRenderer::DrawBars(int w, int h, const SDL_Rect& screen) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (barPicture_) {
        // Widened to cover the window, its middle behind the screen.
        const float k = std::max(static_cast<float>(w) / screen.w, static_cast<float>(h) / screen.h);
        // For a 400 by 900 screen in a 1600 by 900 window, k is max(4, 1) = 4. The picture becomes
        // 1600 by 3600 and is placed at y -1350, so its middle lies behind the screen.
        const int dw = static_cast<int>(screen.w * k), dh = static_cast<int>(screen.h * k);
        const SDL_Rect dst{(w - dw) / 2, (h - dh) / 2, dw, dh};
        SDL_RenderCopy(renderer_, barPicture_, nullptr, &dst);
    }
    SDL_RenderSetViewport(renderer_, &screen);
    SDL_SetRenderDrawColor(renderer_, Channel(clearColor.r), Channel(clearColor.g),
                           Channel(clearColor.b), Channel(clearColor.a));
    // A filled rectangle keeps to the viewport, whereas SDL_RenderClear ignores it and would wipe
    // the bars just drawn.
    SDL_RenderFillRect(renderer_, nullptr);
}

// Reads the finished screen back and shrinks it to the small picture DrawBars scales up. Any
// failure leaves the previous picture in use.
void SdlRenderer::KeepBarPicture() {
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    // Below this size the screen has fewer pixels than the small picture.
    if (view.w < kBarW || view.h < kBarH) return;
    barPixels_.resize(static_cast<size_t>(view.w) * static_cast<size_t>(view.h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, barPixels_.data(),
                             view.w * 4) != 0)
        return;
    // Each small pixel the mean of a few samples of its cell, dimmed.
    barSmall_.resize(static_cast<size_t>(kBarW) * kBarH);
    for (int y = 0; y < kBarH; ++y)
        for (int x = 0; x < kBarW; ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Spreads 4 by 4 samples evenly over each cell. With a view 720 wide there are
                    // 72 sample columns, 10 pixels apart: cell 0 reads 0, 10, 20 and 30, and the
                    // last sample of cell 17 reads 710, still inside the row.
                    const int px = (x * 4 + sx) * view.w / (kBarW * 4);
                    const int py = (y * 4 + sy) * view.h / (kBarH * 4);
                    const uint32_t c = barPixels_[static_cast<size_t>(py) * view.w + px];
                    r += (c >> 16) & 0xff;
                    g += (c >> 8) & 0xff;
                    b += c & 0xff;
                }
            // Divides by the 16 samples and by 100 for the per cent in one step. A white cell sums
            // to 16 * 255 = 4080, and 4080 * 60 / 1600 = 153, which is 60 per cent of 255.
            auto dim = [](uint32_t sum) { return sum * kBarDim / (16 * 100); };
            barSmall_[static_cast<size_t>(y) * kBarW + x] =
                0xff000000u | dim(r) << 16 | dim(g) << 8 | dim(b);
        }
    if (!barPicture_) {
        barPicture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        kBarW, kBarH);
        if (!barPicture_) return;
        // The linear filter turns the strong enlargement into a blur instead of large squares.
        SDL_SetTextureScaleMode(barPicture_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(barPicture_, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(barPicture_, nullptr, barSmall_.data(), kBarW * 4);
}

void SdlRenderer::Draw() {
    // Advanced before drawing, so everything used in this frame is stamped with its number.
    ++frame_;
    Render();
    SDL_RenderPresent(renderer_);
    // With a check every 60 frames and a limit of 120, an unused text is dropped somewhere between
    // 121 and 180 frames after its last use.
    if (frame_ % 60 == 0) DropStale();
}

// Renders the current state afresh and reads it back without presenting it. The frame number does
// not move, so a screenshot does not age the caches.
bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path, std::string* error) {
    Render();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    SDL_RenderSetViewport(renderer_, nullptr);  // the whole window, letterbox bars too
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                           shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.string().c_str()) == 0;
    // Put back so that the renderer is left with the viewport Render chose.
    SDL_RenderSetViewport(renderer_, &view);
    if (!ok && error) *error = SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

// Takes the surface and frees it on every path; a null one, such as from a failed load, gives a
// Picture without a texture.
SdlRenderer::Picture SdlRenderer::MakePicture(SDL_Surface* s) {
    Picture p;
    if (!s) return p;
    p.texture = SDL_CreateTextureFromSurface(renderer_, s);
    Uint32 format = 0;
    if (p.texture) {
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        // The size and format come from the texture, because the renderer picks a format of its
        // own choice for it.
        SDL_QueryTexture(p.texture, &format, nullptr, &p.w, &p.h);
    }
    // The software path scales from its own copy, in the texture's four-byte format.
    if (p.texture && software_ && SDL_BYTESPERPIXEL(format) == 4)
        p.pixels = SDL_ConvertSurfaceFormat(s, format, 0);
    if (p.pixels) {
        // For a format without alpha the mask is 0, the test below never fires and the picture
        // counts as opaque.
        const Uint32 amask = p.pixels->format->Amask;
        bool opaque = true;
        for (int y = 0; y < p.pixels->h && opaque; ++y) {
            // Rows are stepped by pitch, not by width, since a surface may pad its rows.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(
                                  p.pixels->pixels) + static_cast<ptrdiff_t>(y) * p.pixels->pitch);
            for (int x = 0; x < p.pixels->w; ++x)
                if ((row[x] & amask) != amask) {
                    opaque = false;
                    break;
                }
        }
        p.opaque = opaque;
    }
    SDL_FreeSurface(s);
    return p;
}

// Looks a sprite's texture up and makes it on first use. Sprites with pixels of their own are
// cached by address, the others by picture name. Failures are cached as well, so a missing file is
// looked for and logged once, not every frame. Null means the sprite has neither pixels nor a
// name.
const SdlRenderer::Picture* SdlRenderer::PictureOf(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite->pixels.empty()) {
        auto it = sprites_.find(sprite.get());
        if (it == sprites_.end()) {
            SpriteTexture t;
            // Holding the sprite keeps its address from being reused by another one while it
            // serves as the key. It also lets DropStale see from the use count when nobody else
            // has it.
            t.keep = sprite;
            // Four bytes a pixel: a 64 by 32 sprite needs 8192. With fewer, SDL would read past
            // the end of the vector, so no texture is made.
            const size_t need = static_cast<size_t>(sprite->width) * sprite->height * 4;
            if (sprite->width > 0 && sprite->height > 0 && sprite->pixels.size() >= need)
                t.picture = MakePicture(SDL_CreateRGBSurfaceWithFormatFrom(
                    const_cast<uint8_t*>(sprite->pixels.data()), sprite->width, sprite->height,
                    32, sprite->width * 4, SDL_PIXELFORMAT_RGBA32));
            t.picture.w = sprite->width;
            t.picture.h = sprite->height;
            it = sprites_.emplace(sprite.get(), std::move(t)).first;
        }
        return &it->second.picture;
    }
    if (sprite->picture.empty()) return nullptr;
    auto it = pictures_.find(sprite->picture);
    if (it == pictures_.end()) {
        Picture p;
        std::optional<std::filesystem::path> file = ResolveResource(sprite->picture);
        if (!file) file = ResolveResource(sprite->picture + ".png");
        if (file) p = MakePicture(IMG_Load(file->string().c_str()));
        if (!p.texture) LogWarning("Cannot draw the picture \"" + sprite->picture + "\"");
        it = pictures_.emplace(sprite->picture, p).first;
    }
    return &it->second;
}

// Width and height are tracked separately and may come from different draws: 300 by 10 and 20 by
// 200 give 300 by 200.
void SdlRenderer::Note(int w, int h) {
    largest_.w = std::max(largest_.w, w);
    largest_.h = std::max(largest_.h, h);
}

namespace {

// One axis of a linear stretch of n source pixels to m, sampled as SDL's own stretch does
// (pixel centres, 16-bit fixed point, 7-bit weights, edge pixels held past the ends).
struct StretchAxis {
    // Source position of destination pixel 0 and the distance between two neighbours, both in
    // 1/65536 of a source pixel.
    int64_t start = 0, step = 0;
    int n = 1;
    StretchAxis(int srcN, int dstN) : n(srcN) {
        // dstN must not be 0; DrawStretched turns away empty boxes before an axis is built.
        step = static_cast<int64_t>(static_cast<uint32_t>(srcN) << 16) / dstN;
        // Stretching 2 pixels to 4 gives step 32768 and start -16384. Pixel 0 lies before the
        // first centre and takes source 0; pixel 1 is at 16384, weight 32; pixel 2 at 49152,
        // weight 96; pixel 3 is past the end and takes source 1 through index 0 with weight 128.
        start = (step * 0x8000 + 0x8000) / 0x10000 - 0x8000;
    }
    // Source index and the weight of the next pixel (0..128) for destination pixel i.
    void At(int64_t i, int* index, int* weight) const {
        const int64_t fp = start + i * step;
        if (fp < 0) {
            *index = 0;
            *weight = 0;
        } else if ((fp >> 16) > n - 2) {
            *index = std::max(0, n - 2);
            *weight = n >= 2 ? 128 : 0;
        } else {
            *index = static_cast<int>(fp >> 16);
            *weight = static_cast<int>((fp >> 9) & 127);
        }
    }
};

// Blends four 8-bit channels without caring which is which. Weights add up to 128, hence the shift
// by 7: from 0 to 255 with wb 32 gives 8160 >> 7 = 63.
inline Uint32 Mix(Uint32 a, Uint32 b, int wb) {
    const int wa = 128 - wb;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        out |= ((ca * wa + cb * wb) >> 7) << shift;
    }
    return out;
}

}  // namespace

// Returns a texture whose top left key.vw by key.vh pixels hold the visible part of the picture,
// already scaled, flipped and tinted. An equal key finds the finished pixels again; otherwise they
// are computed into a reused or new texture. Null means no texture could be made or locked.
SDL_Texture* SdlRenderer::StretchOf(const StretchKey& key) {
    for (Stretch& s : stretches_)
        if (s.key == key) {
            s.lastUsed = frame_;
            return s.texture;
        }
    // Reuse a kept texture that this frame has not drawn and that is large enough.
    const Picture& p = *key.picture;
    Uint32 format = 0;
    SDL_QueryTexture(p.texture, &format, nullptr, nullptr, nullptr);
    Stretch* slot = nullptr;
    for (Stretch& s : stretches_)
        if (s.lastUsed != frame_ && s.format == format && s.capW >= key.vw && s.capH >= key.vh &&
            (!slot || s.capW * s.capH < slot->capW * slot->capH))
            slot = &s;
    if (!slot) {
        int sw = 0, sh = 0;
        SDL_GetRendererOutputSize(renderer_, &sw, &sh);
        Stretch s;
        // A part grows as its picture slides in: room for all of it that the screen can show,
        // so that does not make a texture a frame.
        const bool part = key.vw != key.dw || key.vh != key.dh;
        // A picture stretched to 1000 on an 800 pixel screen with 100 showing gets max(100,
        // min(1000, 800)) = 800, enough for the rest of its way in.
        s.capW = part ? std::max(key.vw, std::min(key.dw, sw)) : key.vw;
        s.capH = part ? std::max(key.vh, std::min(key.dh, sh)) : key.vh;
        s.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, s.capW,
                                      s.capH);
        if (!s.texture) return nullptr;
        s.format = format;
        stretches_.push_back(s);
        slot = &stretches_.back();
    }
    slot->key = key;
    slot->lastUsed = frame_;
    const SDL_Rect area{0, 0, key.vw, key.vh};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot->texture, &area, &out, &pitch) != 0) return nullptr;
    const SDL_Surface* src = p.pixels;
    // Row y of the source rectangle, not of the picture: sy and sx are added here, so the loops
    // below count from 0.
    auto srcRow = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                               static_cast<ptrdiff_t>(key.sy + y) * src->pitch) +
               key.sx;
    };
    const SDL_PixelFormat* f = src->format;
    // The tint is baked into the pixels, which is why the colour is part of the key and
    // DrawStretched sets no colour modulation. A channel of 200 with a factor of 128 becomes 200 *
    // 128 / 255 = 100.
    const bool tinted = key.r != 255 || key.g != 255 || key.b != 255 || key.a != 255;
    auto tint = [&](Uint32 c) {
        if (!tinted) return c;
        auto part = [&](Uint32 mask, Uint32 shift, Uint32 mod) {
            return ((((c & mask) >> shift) * mod / 255) << shift) & mask;
        };
        return part(f->Rmask, f->Rshift, key.r) | part(f->Gmask, f->Gshift, key.g) |
               part(f->Bmask, f->Bshift, key.b) | part(f->Amask, f->Ashift, key.a);
    };
    // Built for the full stretched size, not the visible part, so a pixel gets the same colour
    // however much of the picture shows.
    const StretchAxis ax(key.sw, key.dw), ay(key.sh, key.dh);
    for (int y = 0; y < key.vh; ++y) {
        // A flip mirrors the whole stretched picture; the shown part is read from the far end.
        const int64_t dy = key.flipY ? key.dh - 1 - (key.oy + y) : key.oy + y;
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) +
                                              static_cast<ptrdiff_t>(y) * pitch);
        int iy = 0, wy = 0;
        ay.At(dy, &iy, &wy);
        const Uint32* r0 = srcRow(iy);
        // A source one row high has no next row, so both ends of the mix read the same one. ix1
        // does the same for a single column.
        const Uint32* r1 = key.sh >= 2 ? srcRow(iy + 1) : r0;
        for (int x = 0; x < key.vw; ++x) {
            // With dw 1000 and ox 900, the first visible pixel reads stretched column 900, or 1000
            // - 1 - 900 = 99 when flipped.
            const int64_t dx = key.flipX ? key.dw - 1 - (key.ox + x) : key.ox + x;
            int ix = 0, wx = 0;
            ax.At(dx, &ix, &wx);
            const int ix1 = key.sw >= 2 ? ix + 1 : ix;
            // Mixes the two rows first, at both columns, then the two columns, and tints the
            // result last.
            dst[x] = tint(Mix(Mix(r0[ix], r1[ix], wy), Mix(r0[ix1], r1[ix1], wy), wx));
        }
    }
    SDL_UnlockTexture(slot->texture);
    return slot->texture;
}

// True means the command is dealt with, even if nothing of it shows or no texture could be made;
// at then stays empty. False leaves it to the caller's other ways of drawing.
bool SdlRenderer::DrawStretched(const Picture& p, const SDL_Rect& src, const DrawCommand& cmd,
                                SDL_Rect* at) {
    // Full turns such as 360 or -720 count as unturned; any other angle is left to SDL.
    if (!software_ || !p.pixels || std::fmod(cmd.angle, 360.0f) != 0.0f) return false;
    const SDL_Rect d = TruncatedRect(cmd.dst);
    if (d.w == src.w && d.h == src.h) return false;  // SDL copies it and clips it well
    int sw = 0, sh = 0;
    SDL_GetRendererOutputSize(renderer_, &sw, &sh);
    const bool inside = d.x >= 0 && d.y >= 0 && d.x + d.w <= sw && d.y + d.h <= sh;
    const uint8_t r = Channel(cmd.color.r), g = Channel(cmd.color.g), b = Channel(cmd.color.b),
                  a = Channel(cmd.color.a);
    const bool plainCopy = p.opaque && r == 255 && g == 255 && b == 255 && a == 255;
    // On the screen SDL flips through a path of its own, and stretches a plain copy fast.
    if (inside && (cmd.flipX || cmd.flipY || plainCopy)) return false;
    *at = {};
    if (d.w <= 0 || d.h <= 0) return true;
    // Cuts the box to the screen. A box at x -200, 1000 wide, on an 800 pixel screen gives x0 0
    // and x1 800, so the key holds offset 200 and visible width 800.
    const int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{d.x} + d.w, sw));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{d.y} + d.h, sh));
    if (x1 <= x0 || y1 <= y0) return true;
    const StretchKey key{&p,       src.x,    src.y,   src.w,   src.h,     d.w,       d.h,
                         x0 - d.x, y0 - d.y, x1 - x0, y1 - y0, cmd.flipX, cmd.flipY, r,
                         g,        b,        a};
    SDL_Texture* t = StretchOf(key);
    if (!t) return true;
    const SDL_Rect part{0, 0, key.vw, key.vh};
    *at = {x0, y0, key.vw, key.vh};
    // Mixing opaque pixels gives opaque ones, as 255 * 128 >> 7 is 255 again, so blending could
    // not change the result and is left out.
    SDL_SetTextureBlendMode(t, p.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // part and at have the same size, so SDL copies pixel for pixel and does no scaling.
    SDL_RenderCopy(renderer_, t, &part, at);
    return true;
}

// Draws an unturned picture at its own size by passing SDL just the part on the screen. The caller
// has already set the texture's colour, alpha and blend mode. As in DrawStretched, true with an
// empty at means nothing shows.
bool SdlRenderer::DrawUnscaledPart(SDL_Texture* tex, const SDL_Rect& src, const DrawCommand& cmd,
                                   SDL_Rect* at) {
    if (std::fmod(cmd.angle, 360.0f) != 0.0f) return false;
    const SDL_Rect d = TruncatedRect(cmd.dst);
    if (d.w != src.w || d.h != src.h) return false;
    int sw = 0, sh = 0;
    SDL_GetRendererOutputSize(renderer_, &sw, &sh);
    // For a box at x -30, 100 wide, x0 is 0 and x1 is 70. Unflipped, the source part starts at
    // column 30; flipped, it starts at -30 + 100 - 70 = 0, because the mirror puts the source's
    // far columns off the left edge.
    const int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{d.x} + d.w, sw));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{d.y} + d.h, sh));
    *at = {};
    if (x1 <= x0 || y1 <= y0) return true;
    // A flip mirrors the whole picture: the part that shows is read from the far end.
    const SDL_Rect part{src.x + (cmd.flipX ? int(int64_t{d.x} + d.w - x1) : x0 - d.x),
                        src.y + (cmd.flipY ? int(int64_t{d.y} + d.h - y1) : y0 - d.y), x1 - x0, y1 - y0};
    *at = {x0, y0, x1 - x0, y1 - y0};
    const int flip = (cmd.flipX ? SDL_FLIP_HORIZONTAL : 0) | (cmd.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, tex, &part, at, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SdlRenderer::DrawCommandNow(const DrawCommand& cmd) {
    // clipped_ and clip_ mirror what the renderer is set to, so a run of commands with the same
    // clip box sets it once.
    if (cmd.clipped != clipped_ || (cmd.clipped && (cmd.clip.x != clip_.x || cmd.clip.y != clip_.y ||
                                                    cmd.clip.w != clip_.w || cmd.clip.h != clip_.h))) {
        clipped_ = cmd.clipped;
        clip_ = cmd.clip;
        const SDL_Rect r{static_cast<int>(std::floor(clip_.x)), static_cast<int>(std::floor(clip_.y)),
                         static_cast<int>(std::ceil(clip_.w)), static_cast<int>(std::ceil(clip_.h))};
        SDL_RenderSetClipRect(renderer_, clipped_ ? &r : nullptr);
    }
    const Uint8 r = Channel(cmd.color.r), g = Channel(cmd.color.g), b = Channel(cmd.color.b),
                a = Channel(cmd.color.a);
    switch (cmd.kind) {
        case DrawCommand::Kind::Solid: {
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            const SDL_FRect rect{cmd.dst.x, cmd.dst.y, cmd.dst.w, cmd.dst.h};
            // Held to 1e9 because casting a float beyond the int range is undefined.
            Note(static_cast<int>(std::min(cmd.dst.w, 1e9f)),
                 static_cast<int>(std::min(cmd.dst.h, 1e9f)));
            SDL_RenderFillRectF(renderer_, &rect);
            break;
        }
        case DrawCommand::Kind::Sprite: {
            const Picture* p = cmd.sprite ? PictureOf(cmd.sprite) : nullptr;
            if (!p || !p->texture) break;
            const int tw = p->w, th = p->h;
            // Turns the texture fractions into pixels: with tw 256, u0 0.25 and u1 0.5 give x 64
            // and width 64. A very thin part still gets one pixel, so the source is not empty.
            const SDL_Rect src{static_cast<int>(std::lround(cmd.u0 * tw)),
                               static_cast<int>(std::lround(cmd.v0 * th)),
                               std::max(1, static_cast<int>(std::lround((cmd.u1 - cmd.u0) * tw))),
                               std::max(1, static_cast<int>(std::lround((cmd.v1 - cmd.v0) * th)))};
            SDL_Rect drawn{};
            // Tried before the modulation is set, since a stretched texture already contains the
            // tint. directBlits passes by both special ways and sends every picture to SDL as it
            // is.
            if (!directBlits && DrawStretched(*p, src, cmd, &drawn)) {
                Note(drawn.w, drawn.h);
                break;
            }
            SDL_Texture* tex = p->texture;
            // The modulation stays on the texture, which every command with this picture shares,
            // so it is set again for each draw.
            SDL_SetTextureColorMod(tex, r, g, b);
            SDL_SetTextureAlphaMod(tex, a);
            SDL_SetTextureBlendMode(tex, !directBlits && p->opaque && a == 255
                                             ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND);
            if (!directBlits && software_ && DrawUnscaledPart(tex, src, cmd, &drawn)) {
                Note(drawn.w, drawn.h);
                break;
            }
            const SDL_FRect dst{cmd.dst.x, cmd.dst.y, cmd.dst.w, cmd.dst.h};
            // Relative to the top left corner of dst, as SDL expects the point of rotation.
            const SDL_FPoint centre{cmd.centre.x, cmd.centre.y};
            const int flip = (cmd.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                             (cmd.flipY ? SDL_FLIP_VERTICAL : 0);
            Note(static_cast<int>(std::min(cmd.dst.w, 1e9f)),
                 static_cast<int>(std::min(cmd.dst.h, 1e9f)));
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, cmd.angle, &centre,
                              static_cast<SDL_RendererFlip>(flip));
            break;
        }
        case DrawCommand::Kind::Text:
            DrawText(cmd);
            break;
    }
}

// Opens each combination once and keeps it until the renderer ends. A font that cannot be opened
// is kept as null, so it is not tried again for that key, and the failure is logged once over all
// keys.
TTF_Font* SdlRenderer::Font(int pixelSize, bool bold, int outline) {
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
        // The outline is a setting of the font object itself, so fill and rim need separate ones;
        // that is why it is part of the key.
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    fonts_.emplace(key, f);
    return f;
}

// Finds or renders the string's textures, then places them in the command's box. The command may
// override the text's string and alignment; an empty str or a negative align leaves those of the
// Text.
void SdlRenderer::DrawText(const DrawCommand& cmd) {
    if (!ttfStarted_ || !cmd.text) return;
    const Text& t = *cmd.text;
    const std::string_view text = cmd.str.empty() ? std::string_view(t.text) : cmd.str;
    const TextAnchor alignment = cmd.align >= 0 ? static_cast<TextAnchor>(cmd.align) : t.alignment;
    const int size = std::clamp(static_cast<int>(std::lround(t.fontSize * cmd.textScale)), 1,
                                kMaxFontPixels);
    // An outline that is wanted does not vanish at small scales: 2 at a scale of 0.2 rounds to 0
    // and is raised to 1.
    const int outline = t.outline > 0
                            ? std::max(1, static_cast<int>(std::lround(t.outline * cmd.textScale)))
                            : 0;
    // Anchors count row by row through a 3 by 3 grid: value 5 is column 2, row 1, that is right
    // and middle.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    // Line alignment only shapes a text of several lines.
    const bool multiline = text.find('\n') != std::string::npos;
    // The lookup uses a view, and the string is copied only when a new entry is stored. Colour is
    // not in the key because strings are rendered white and coloured when drawn, so a fading text
    // keeps its texture.
    const TextKeyView key{text, size, t.bold, outline, multiline ? column : 0};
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
            // Font hands out a shared object that may still have another text's alignment, so it
            // is set before each rendering. A wrap width of 0 below breaks lines only at newlines.
            TTF_SetFontWrappedAlign(f, align);
            SDL_Texture* tex =
                FromSurface(renderer_, TTF_RenderUTF8_Blended_Wrapped(f, std::string(text).c_str(), white, 0));
            if (tex) SDL_QueryTexture(tex, nullptr, nullptr, w, h);
            return tex;
        };
        tt.fill = render(0, &tt.w, &tt.h);
        if (outline > 0) tt.rim = render(outline, &tt.rimW, &tt.rimH);
        // Stored even when rendering failed, so a string without a texture is not rendered again
        // on every frame it is drawn.
        it = texts_.emplace(TextKey{std::string(text), size, t.bold, outline, key.align}, tt).first;
    }
    TextTexture& tt = it->second;
    tt.lastUsed = frame_;
    if (!tt.fill) return;
    // Place the block in the box by the alignment; it may overflow the box.
    const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // A text 50 wide, centred in a box at x 100 with width 200, starts at 100 + 150 / 2 = 175.
    const float x = column == 0   ? cmd.dst.x
                    : column == 1 ? cmd.dst.x + (cmd.dst.w - tt.w) * 0.5f
                                  : cmd.dst.x + cmd.dst.w - tt.w;
    const float y = row == 0   ? cmd.dst.y
                    : row == 1 ? cmd.dst.y + (cmd.dst.h - tt.h) * 0.5f
                               : cmd.dst.y + cmd.dst.h - tt.h;
    if (tt.rim) {
        const Color& oc = t.outlineColor;
        SDL_SetTextureColorMod(tt.rim, Channel(oc.r), Channel(oc.g), Channel(oc.b));
        // Multiplied by the command's alpha so that the rim fades together with the fill.
        SDL_SetTextureAlphaMod(tt.rim, Channel(oc.a * cmd.color.a));
        // The rim's texture is larger by the outline on each side, so it starts that much further
        // up and left. Both are placed from the same floored position, which keeps them aligned on
        // whole pixels.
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

// Releases texts and stretches by age, and sprites once nobody else holds them. Pictures loaded by
// name and fonts are not touched here and stay until the destructor.
void SdlRenderer::DropStale() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            Free(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // Stretches not drawn for a while; those of a dropped picture go with it.
    auto dropStretches = [&](auto&& drop) {
        std::erase_if(stretches_, [&](Stretch& s) {
            if (!drop(s)) return false;
            SDL_DestroyTexture(s.texture);
            return true;
        });
    };
    dropStretches([&](const Stretch& s) { return frame_ - s.lastUsed > kTextKeepFrames; });
    // A sprite only the cache still holds can never be drawn again.
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.keep.use_count() == 1) {
            // Stretches name their source by this address, so they go before the picture does; a
            // later picture at the same address could otherwise match their keys.
            const Picture* gone = &it->second.picture;
            dropStretches([&](const Stretch& s) { return s.key.picture == gone; });
            Free(it->second.picture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
