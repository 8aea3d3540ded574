#pragma once
// The desktop renderer: SDL2's 2D renderer in a resizable window (or on an off-screen surface,
// for tests and benchmarks), texts through SDL2_ttf with the DejaVu font. Pictures become
// textures on first use and stay while anything holds their sprite; rendered strings are kept
// while they are drawn and dropped a while after.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/object/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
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

private:
    SdlRenderer() = default;
    // Returns the main camera (see SyncCamerasToScreen).
    Camera* SyncScreenSize();
    void Render();
    void DrawCommandNow(const DrawCommand& cmd);
    void DrawText(const DrawCommand& cmd);
    SDL_Texture* TextureOf(const std::shared_ptr<const Sprite>& sprite, int* w, int* h);
    TTF_Font* Font(int pixelSize, bool bold, int outline);
    void DropStale();

    struct SpriteTexture {
        std::shared_ptr<const Sprite> keep;  // the pointer key stays unique while cached
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    struct PictureTexture {
        SDL_Texture* texture = nullptr;  // null: the picture could not be loaded
        int w = 0, h = 0;
    };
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

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen target
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool software_ = false;
    bool ttfStarted_ = false;
    bool fontMissingLogged_ = false;
    long long frame_ = 0;
    DrawList list_;
    std::unordered_map<const Sprite*, SpriteTexture> sprites_;
    std::unordered_map<std::string, PictureTexture> pictures_;
    std::map<TextKey, TextTexture, TextLess> texts_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
};

}  // namespace eng
