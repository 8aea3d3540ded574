#pragma once
// What one frame draws, in order: the world's sprites through the main camera, then the
// canvases. Built from the loaded scenes without any drawing library, so layout and order are
// testable headless; a renderer turns each command into pixels.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"

namespace eng {

class Camera;
class Canvas;
class GameObject;
class SpriteRenderer;
class Text;

struct DrawCommand {
    enum class Kind { Sprite, Solid, Text };
    Kind kind = Kind::Solid;
    std::shared_ptr<const Sprite> sprite;  // Sprite
    const Text* text = nullptr;            // Text: valid until the scene changes again
    // Text: the part of text->text to draw (empty: all of it), and its alignment in dst
    // (below 0: the text's own).
    std::string_view str;
    int align = -1;
    PixelRect dst;
    // The part of the picture shown, as fractions of its size (a fill shows a part).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;
    float angle = 0;      // degrees, clockwise on the screen, about `centre`
    Vec2 centre{0, 0};    // pixels from dst's top-left corner
    float textScale = 1;  // screen pixels per canvas unit, for a text's size
    // Pixels outside this box are not drawn (a mask above the element).
    bool clipped = false;
    PixelRect clip;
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
    // The UI boxes of the last build.
    const UiLayout& layout() const { return layout_; }
    // How many of the commands are world sprites (they come first).
    size_t worldCount() const { return worldCount_; }

private:
    struct WorldItem {
        int sortingOrder;
        float z;
        size_t order;
        DrawCommand cmd;
    };
    void EmitCanvases();
    void EmitImage(const Image& img, const UiNode& n);
    void EmitSliced(const Image& img, const UiNode& n, DrawCommand cmd);
    void EmitText(const Text& t, const UiNode& n);
    void EmitFrame(const UiNode& n);
    void Push(DrawCommand&& cmd, const UiNode& n);
    std::vector<WorldItem> world_;
    std::vector<DrawCommand> commands_;
    // Scratch of one build, kept for its capacity; emptied at the end, so no pointer into the
    // scenes outlives the build.
    std::vector<Canvas*> canvases_;
    std::vector<TextRun> runs_;
    UiLayout layout_;
    std::vector<const GameObject*> stack_;
    std::vector<SpriteRenderer*> sprites_;
    size_t worldCount_ = 0;
};

}  // namespace eng
