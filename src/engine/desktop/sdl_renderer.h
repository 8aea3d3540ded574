#pragma once
// The desktop renderer: SDL2's 2D renderer in a resizable window (or on an off-screen surface,
// for tests and benchmarks), texts through SDL2_ttf with the DejaVu font. Pictures become
// textures on first use and stay while anything holds their sprite; rendered strings are kept
// while they are drawn and dropped a while after.
//
// With SDL's software renderer a stretched picture is scaled and tinted here, into a kept
// texture reused while it stays the same, and copied unscaled: SDL's own scaled, tinted blend
// is a slow path, and for a picture reaching past the screen SDL scales all of it first (so
// only what shows is scaled here). A picture at its own size past the screen's edges is copied
// only where it shows. Opaque pictures are copied without blending.
//
// A window of another shape keeps the screen at its aspect; the bars beside it show the screen's
// own picture, widened to the window, blurred and dimmed (taken every few frames).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/draw_list.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace eng {

struct SdlRendererOptions {
    std::string title = "Game";
    int width = 540;   // window size in screen points
    int height = 960;
    bool software = false;  // SDL's software renderer (also used when no other is available)
    bool vsync = true;      // present in step with the display
    bool offscreen = false; // no window: draw into a surface of width × height (software)
};

// The widest and the tallest rectangle one frame handed to SDL to draw into, in pixels.
struct BlitExtent {
    int w = 0, h = 0;
};

// Sets the Screen size to the renderer's output size in pixels; false (and the size left as it
// was) when that size cannot be read.
bool SyncScreenToRenderer(SDL_Renderer* renderer);

class SdlRenderer final : public Renderer {
public:
    // Nothing when SDL cannot make the window or renderer; *error then says why.
    static std::unique_ptr<SdlRenderer> Create(const SdlRendererOptions& options,
                                               std::string* error = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    const char* name() const override { return "sdl"; }
    void Draw() override;

    // Draws the current scenes once more and writes them to a PNG file (without presenting).
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

    Color clearColor{0, 0, 0, 1};
    // Presentation waits for the display (a frame cap is then not needed).
    bool vsync() const { return vsync_; }
    bool software() const { return software_; }
    // The display's refresh rate in Hz (60 when SDL does not know it).
    int refreshRate() const;
    SDL_Window* window() const { return window_; }
    const DrawList& drawList() const { return list_; }
    // Rendered strings held now (for tests of the cache).
    size_t cachedTexts() const { return texts_.size(); }
    // Stretched pictures scaled here and kept (for tests of the cache).
    size_t cachedStretches() const { return stretches_.size(); }
    BlitExtent largestBlit() const { return largest_; }

    // Every picture goes to SDL whole and blended, as before the software path was added:
    // kept so benchmarks and tests can compare the two. Never for giant pictures.
    bool directBlits = false;

private:
    SdlRenderer() = default;
    // Returns the main camera (see SyncCamerasToScreen).
    Camera* SyncScreenSize();
    void Render();
    void DrawCommandNow(const DrawCommand& cmd);
    void DrawText(const DrawCommand& cmd);
    // What a command draws, to find the commands a frame draws as the last one did.
    struct Signature {
        const void* what = nullptr;  // picture, or null for a solid box
        float x, y, w, h, u0, v0, u1, v1, angle;
        Color color;
        bool flipX, flipY;
        bool operator==(const Signature&) const = default;
    };
    // The screen as it stood after the first `count` commands of a frame.
    struct Snapshot {
        SDL_Texture* texture = nullptr;
        size_t count = 0;  // 0: none
        int w = 0, h = 0;
        Color clear;
    };
    struct Picture {
        SDL_Texture* texture = nullptr;  // null: the picture could not be made or loaded
        SDL_Surface* pixels = nullptr;   // the same pixels in the texture's format
        int w = 0, h = 0;
        bool opaque = false;  // every pixel's alpha is full
    };
    struct SpriteTexture {
        std::shared_ptr<const Sprite> keep;  // the pointer key stays unique while cached
        Picture picture;
    };
    // A picture stretched and tinted, or the part of it that shows.
    struct StretchKey {
        const Picture* picture;
        int sx, sy, sw, sh;  // the part of the picture
        int dw, dh;          // the whole stretched size
        int ox, oy, vw, vh;  // the part of that which shows
        bool flipX, flipY;
        uint8_t r, g, b, a;  // the tint, applied as SDL applies it
        bool operator==(const StretchKey&) const = default;
    };
    struct Stretch {
        StretchKey key;
        SDL_Texture* texture = nullptr;
        int capW = 0, capH = 0;
        uint32_t format = 0;  // a kept texture is reused only for pictures of its own format
        long long lastUsed = -1;
    };
    const Picture* PictureOf(const std::shared_ptr<const Sprite>& sprite);
    Picture MakePicture(SDL_Surface* s);  // takes the surface
    // Draws a stretched picture; false when SDL should do it.
    bool DrawStretched(const Picture& p, const SDL_Rect& src, const DrawCommand& cmd, SDL_Rect* at);
    SDL_Texture* StretchOf(const StretchKey& key);
    // Draws the part on the screen of a picture shown at its own size; false when SDL should
    // draw it (turned, or scaled).
    bool DrawUnscaledPart(SDL_Texture* tex, const SDL_Rect& src, const DrawCommand& cmd, SDL_Rect* at);
    void Note(int w, int h);
    void TakeSnapshot(size_t count, int w, int h);
    // The bars around a letterboxed screen, from the last picture kept of it; then the screen
    // starts cleared.
    void DrawBars(int w, int h, const SDL_Rect& screen);
    void KeepBarPicture();
    TTF_Font* Font(int pixelSize, bool bold, int outline);
    void DropStale();

    struct TextKey {
        std::string text;
        int size;
        bool bold;
        int outline;
        int align;  // line alignment of several lines
    };
    // The same fields over a borrowed string: a cached text is found without copying it.
    struct TextKeyView {
        std::string_view text;
        int size;
        bool bold;
        int outline;
        int align;
    };
    struct TextLess {
        using is_transparent = void;
        template <class K>
        static std::tuple<int, bool, int, int, std::string_view> Order(const K& k) {
            return {k.size, k.bold, k.outline, k.align, k.text};
        }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Order(a) < Order(b);
        }
    };
    struct TextTexture {
        SDL_Texture* fill = nullptr;
        SDL_Texture* rim = nullptr;  // the outline, drawn under the fill
        int w = 0, h = 0, rimW = 0, rimH = 0;
        long long lastUsed = 0;
    };
    static void Free(TextTexture& t);
    static void Free(Picture& p);
    bool CoversScreen(const DrawCommand& cmd);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen target
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool software_ = false;
    bool ttfStarted_ = false;
    bool fontMissingLogged_ = false;
    long long frame_ = 0;
    bool clipped_ = false;  // the clip rectangle set now
    PixelRect clip_;
    DrawList list_;
    std::unordered_map<const Sprite*, SpriteTexture> sprites_;
    std::unordered_map<std::string, Picture> pictures_;
    std::vector<Stretch> stretches_;
    std::vector<Signature> drawn_, drawing_;  // last frame's commands, this frame's
    Snapshot snapshot_;
    // A small copy of the letterboxed screen, blurred by its scaling up into the bars.
    SDL_Texture* barPicture_ = nullptr;
    std::vector<uint32_t> barPixels_, barSmall_;
    BlitExtent largest_;
    std::map<TextKey, TextTexture, TextLess> texts_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
};

}  // namespace eng
