#pragma once
// The one place where UI boxes are computed. A build walks every active canvas in draw order
// (sortingOrder, then hierarchy), first lets layout controllers (groups, size fitters, list
// views) place their children, then gives every element its box on the screen. Drawing and
// pointer hit testing both read these boxes, so what is hit is what is drawn.
#include <span>
#include <vector>

#include "engine/base/math.h"

namespace eng {

class Canvas;
class GameObject;

// A box on the screen in pixels, origin top-left, y down (as the window's pixels are).
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    PixelRect Intersect(const PixelRect& o) const;
};

// A scale and an offset: canvas units of an element's own space to canvas units of the screen.
struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
};

// A box in canvas units, origin bottom-left, y up.
struct Box {
    Vec2 min, size;
};

struct UiNode {
    const GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    Box box;       // in the element's own space
    Affine m;      // that space to canvas units
    PixelRect rect;  // the box on the screen
    PixelRect clip;  // what masks above it let through (the screen when none)
    float scale = 1;  // screen pixels per canvas unit of the canvas
    int end = 0;      // index one past the last node of its subtree
    // Screen pixels per unit of the element's own space (its scale and its parents' applied).
    float unitScale() const { return scale * (m.sy < 0 ? -m.sy : m.sy); }
};

class UiLayout {
public:
    // Finds the active canvases of the loaded scenes and lays them out.
    void Build();
    // Lays out these canvases (in hierarchy order; they are drawn by sortingOrder, then this
    // order). The list is sorted in place.
    void Build(std::vector<Canvas*>& canvases);

    // Elements in draw order: a parent before its subtree, later ones on top.
    std::span<const UiNode> nodes() const { return nodes_; }
    // The node of an object in the last build, or null.
    const UiNode* NodeOf(const GameObject* object) const;
    // The topmost node under a screen point (pixels, origin bottom-left) that takes pointers
    // (an enabled Image or Text with raycastTarget), inside every mask above it; -1 for none.
    int HitTest(Vec2 screenPoint) const;

    // The layout every pointer was routed through this frame (built at input time).
    static UiLayout& Shared();

private:
    void Walk(const GameObject& obj, Box parent, const Affine& m, PixelRect clip, Canvas* canvas,
              float scale, float screenH);
    std::vector<UiNode> nodes_;
    std::vector<Canvas*> canvases_;
    std::vector<const GameObject*> stack_;
};

namespace detail {
// The roots of the loaded scenes onto a walk's stack, last first, so that they come off in
// hierarchy order (kept objects first).
void PushLoadedRoots(std::vector<const GameObject*>& stack);
}  // namespace detail

// Runs every layout controller under the object, children before their parents, so a parent
// group sees its children's fitted sizes.
void ApplyLayoutControllers(GameObject& root);

// Implemented by components that set the boxes of their object or its children each frame.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void ApplyLayout() = 0;
    // Controllers of one object run by phase: size fitters (0) before those that place children.
    virtual int phase() const { return 1; }
};

}  // namespace eng
