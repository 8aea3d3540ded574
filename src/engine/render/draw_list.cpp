#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/object/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"

namespace eng {

namespace {

bool Drawable(const Component* c) { return c && c->enabled() && !c->destroyed(); }

// A scale and an offset: canvas units of an element's own space to canvas units of the screen.
struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
};

// A box in canvas units, origin bottom-left, y up.
struct Box {
    Vec2 min, size;
};

struct CanvasWalk {
    std::vector<DrawCommand>& out;
    float scale;   // screen pixels per canvas unit
    float screenH;

    PixelRect ToPixels(const Affine& m, Box b) const {
        const Vec2 lo = m.Apply(b.min);
        const Vec2 hi = m.Apply(b.min + b.size);
        const float x0 = std::min(lo.x, hi.x), x1 = std::max(lo.x, hi.x);
        const float y0 = std::min(lo.y, hi.y), y1 = std::max(lo.y, hi.y);
        return {x0 * scale, screenH - y1 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
    }

    void EmitImage(const Image& img, const Affine& m, Box b) const {
        if (img.color.a <= 0.0f) return;
        DrawCommand cmd;
        cmd.kind = img.sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Solid;
        cmd.sprite = img.sprite;
        cmd.color = img.color;
        if (img.type == ImageType::Filled) {
            const float f = Clamp01(img.fillAmount);
            if (f <= 0.0f) return;
            const bool fromStart = img.fillOrigin == FillOrigin::LeftOrBottom;
            if (img.fillMethod == FillMethod::Horizontal) {
                if (!fromStart) b.min.x += b.size.x * (1.0f - f);
                b.size.x *= f;
                cmd.u0 = fromStart ? 0.0f : 1.0f - f;
                cmd.u1 = fromStart ? f : 1.0f;
            } else {
                // Rows of a picture run top first, so the bottom share is the end of it.
                if (!fromStart) b.min.y += b.size.y * (1.0f - f);
                b.size.y *= f;
                cmd.v0 = fromStart ? 1.0f - f : 0.0f;
                cmd.v1 = fromStart ? 1.0f : f;
            }
        }
        cmd.dst = ToPixels(m, b);
        if (cmd.dst.w <= 0.0f || cmd.dst.h <= 0.0f) return;
        out.push_back(std::move(cmd));
    }

    void EmitText(const Text& t, const Affine& m, Box b) const {
        if (t.text.empty() || t.color.a <= 0.0f || t.fontSize <= 0) return;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Text;
        cmd.text = &t;
        cmd.color = t.color;
        cmd.dst = ToPixels(m, b);
        cmd.textScale = scale * std::fabs(m.sy);
        if (cmd.textScale <= 0.0f) return;
        out.push_back(std::move(cmd));
    }

    // parent: the parent's box in its own space; m maps that space to the canvas.
    void Walk(const GameObject& obj, Box parent, const Affine& m) const {
        Box box = parent;
        Affine mine = m;
        if (const RectTransform* rt = obj.GetComponent<RectTransform>()) {
            const Vec2 spanMin{parent.min.x + parent.size.x * rt->anchorMin.x,
                               parent.min.y + parent.size.y * rt->anchorMin.y};
            const Vec2 span{parent.size.x * (rt->anchorMax.x - rt->anchorMin.x),
                            parent.size.y * (rt->anchorMax.y - rt->anchorMin.y)};
            const Vec2 size{span.x + rt->sizeDelta.x, span.y + rt->sizeDelta.y};
            const Vec2 pivotAt{spanMin.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                               spanMin.y + span.y * rt->pivot.y + rt->anchoredPosition.y};
            box = {{pivotAt.x - size.x * rt->pivot.x, pivotAt.y - size.y * rt->pivot.y}, size};
            // The object's scale works about its pivot, for itself and its children.
            const Vec3 s = obj.transform().localScale();
            if (s.x != 1.0f || s.y != 1.0f) {
                Affine local{s.x, s.y, pivotAt.x - pivotAt.x * s.x, pivotAt.y - pivotAt.y * s.y};
                mine = {m.sx * local.sx, m.sy * local.sy, m.sx * local.tx + m.tx,
                        m.sy * local.ty + m.ty};
            }
        }
        for (const auto& c : obj.components()) {
            if (!Drawable(c.get())) continue;
            if (const auto* img = dynamic_cast<const Image*>(c.get()))
                EmitImage(*img, mine, box);
            else if (const auto* txt = dynamic_cast<const Text*>(c.get()))
                EmitText(*txt, mine, box);
        }
        for (const GameObject* child : obj.children())
            if (child->activeSelf() && !child->destroyed()) Walk(*child, box, mine);
    }
};

// The first active, enabled camera, unless one on an object tagged "MainCamera" comes later.
class MainCameraPick {
public:
    void Offer(Camera* c) {
        if (tagged_ || !c->isActiveAndEnabled()) return;
        if (c->gameObject().tag == "MainCamera") {
            pick_ = c;
            tagged_ = true;
        } else if (!pick_) {
            pick_ = c;
        }
    }
    bool settled() const { return tagged_; }
    Camera* get() const { return pick_; }

private:
    Camera* pick_ = nullptr;
    bool tagged_ = false;
};

}  // namespace

Camera* MainCamera() {
    MainCameraPick pick;
    for (Camera* c : FindObjectsByType<Camera>()) {
        pick.Offer(c);
        if (pick.settled()) break;
    }
    return pick.get();
}

// The list with inactive cameras holds the active ones in the same order, so the pick here is
// the one MainCamera() makes.
Camera* SyncCamerasToScreen() {
    MainCameraPick pick;
    for (Camera* c : FindObjectsByType<Camera>(true)) {
        c->pixelWidth = Screen::width();
        c->pixelHeight = Screen::height();
        pick.Offer(c);
    }
    return pick.get();
}

void DrawList::Build(Camera* cam) {
    commands_.clear();
    world_.clear();
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());

    // One pass over the hierarchy: world sprites in hierarchy order, and the canvas roots. The
    // roots go on the stack straight from the scenes, last first, so that they come off in order.
    const auto rootLists = detail::LoadedRootLists();
    for (auto list = rootLists.rbegin(); list != rootLists.rend(); ++list)
        for (auto it = list->rbegin(); it != list->rend(); ++it) stack_.push_back(it->get());
    while (!stack_.empty()) {
        const GameObject* obj = stack_.back();
        stack_.pop_back();
        if (!obj->activeSelf() || obj->destroyed()) continue;
        bool isCanvas = false;
        for (const auto& c : obj->components()) {
            if (!Drawable(c.get())) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get())) {
                if (sr->sprite && sr->color.a > 0.0f) sprites_.push_back(sr);
            } else if (auto* cv = dynamic_cast<Canvas*>(c.get())) {
                canvases_.push_back({cv, canvases_.size()});
                isCanvas = true;
            }
        }
        if (isCanvas) continue;  // a canvas draws its own subtree
        const auto& kids = obj->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack_.push_back(*it);
    }

    // World sprites through the main camera.
    if (cam && cam->orthographicSize > 0.0f) {
        const float ppu = screenH / (2.0f * cam->orthographicSize);
        size_t order = 0;
        for (SpriteRenderer* sr : sprites_) {
            const Transform& tr = sr->transform();
            const Vec3 p = tr.position();
            const Vec3 s = tr.lossyScale();
            const float w = std::fabs(sr->size.x * s.x) * ppu;
            const float h = std::fabs(sr->size.y * s.y) * ppu;
            if (w <= 0.0f || h <= 0.0f) continue;
            const bool mirrorX = (sr->size.x * s.x) < 0.0f;
            const bool mirrorY = (sr->size.y * s.y) < 0.0f;
            const float px = mirrorX ? 1.0f - sr->pivot.x : sr->pivot.x;
            const float py = mirrorY ? 1.0f - sr->pivot.y : sr->pivot.y;
            const Vec2 at = cam->WorldToScreenPoint(p);
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Sprite;
            cmd.sprite = sr->sprite;
            cmd.color = sr->color;
            cmd.flipX = sr->flipX != mirrorX;
            cmd.flipY = sr->flipY != mirrorY;
            cmd.dst = {at.x - px * w, (screenH - at.y) - (1.0f - py) * h, w, h};
            cmd.centre = {px * w, (1.0f - py) * h};
            cmd.angle = -tr.eulerAngles().z;
            // Off screen (with room for any turn): nothing to draw.
            const float reach = cmd.angle != 0.0f ? std::max(w, h) : 0.0f;
            if (cmd.dst.x + cmd.dst.w + reach < 0 || cmd.dst.x - reach > screenW ||
                cmd.dst.y + cmd.dst.h + reach < 0 || cmd.dst.y - reach > screenH)
                continue;
            world_.push_back({sr->sortingOrder, p.z, order++, std::move(cmd)});
        }
        std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            return a.z > b.z;
        });
        for (auto& item : world_) commands_.push_back(std::move(item.cmd));
    }
    worldCount_ = commands_.size();

    // Canvases over the world.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const CanvasRoot& a, const CanvasRoot& b) {
                         return a.canvas->sortingOrder < b.canvas->sortingOrder;
                     });
    for (const CanvasRoot& cr : canvases_) {
        Canvas& cv = *cr.canvas;
        cv.FitToScreen();
        const float scale = cv.scaleFactor();
        const Box screenBox{{0, 0}, {screenW / scale, screenH / scale}};
        CanvasWalk walk{commands_, scale, screenH};
        // The canvas object itself covers the screen; its children lay out inside it.
        const GameObject& root = cv.gameObject();
        for (const auto& c : root.components()) {
            if (!Drawable(c.get())) continue;
            if (const auto* img = dynamic_cast<const Image*>(c.get()))
                walk.EmitImage(*img, {}, screenBox);
            else if (const auto* txt = dynamic_cast<const Text*>(c.get()))
                walk.EmitText(*txt, {}, screenBox);
        }
        for (const GameObject* child : root.children())
            if (child->activeSelf() && !child->destroyed()) walk.Walk(*child, screenBox, {});
    }
    canvases_.clear();
    sprites_.clear();
}

}  // namespace eng
