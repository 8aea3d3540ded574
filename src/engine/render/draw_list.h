#pragma once
// What one frame draws, in order: the world's sprites through the main camera, then the
// canvases. Built from the loaded scenes without any drawing library, so layout and order are
// testable headless; a renderer turns each command into pixels.
#include <memory>
#include <vector>

#include "engine/object/math.h"
#include "engine/render/image.h"

namespace eng {

class Camera;
class Canvas;
class GameObject;
class SpriteRenderer;
class Text;

// A box on the screen in pixels, origin top-left, y down (as the window's pixels are).
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct DrawCommand {
    enum class Kind { Sprite, Solid, Text };
    Kind kind = Kind::Solid;
    std::shared_ptr<const Sprite> sprite;  // Sprite
    const Text* text = nullptr;            // Text: valid until the scene changes again
    PixelRect dst;
    // The part of the picture shown, as fractions of its size (a fill shows a part).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;
    float angle = 0;      // degrees, clockwise on the screen, about `centre`
    Vec2 centre{0, 0};    // pixels from dst's top-left corner
    float textScale = 1;  // screen pixels per canvas unit, for a text's size
};

// The camera the world is drawn through: the first active, enabled Camera, preferring one on
// an object tagged "MainCamera". Null when there is none.
Camera* MainCamera();

// Gives every camera the screen's pixel size, so screen points and drawing agree. Returns the
// main camera, as MainCamera() picks it, found in the same walk over the scenes.
Camera* SyncCamerasToScreen();

class DrawList {
public:
    // Rebuilds from the loaded scenes for a screen of the current Screen size.
    void Build() { Build(MainCamera()); }
    // The same through a main camera found this frame (null: no world sprites).
    void Build(Camera* main);
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // How many of the commands are world sprites (they come first).
    size_t worldCount() const { return worldCount_; }

private:
    struct WorldItem {
        int sortingOrder;
        float z;
        size_t order;
        DrawCommand cmd;
    };
    struct CanvasRoot {
        Canvas* canvas;
        size_t order;
    };
    std::vector<WorldItem> world_;
    std::vector<DrawCommand> commands_;
    // Scratch of one build, kept for its capacity; emptied at the end, so no pointer into the
    // scenes outlives the build.
    std::vector<CanvasRoot> canvases_;
    std::vector<const GameObject*> stack_;
    std::vector<SpriteRenderer*> sprites_;
    size_t worldCount_ = 0;
};

}  // namespace eng
