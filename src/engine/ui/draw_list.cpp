/*
 * Flattens the loaded scenes into draw commands in screen pixels, with y running down from the
 * top. Build walks the hierarchy once to gather sprites and canvases, projects, culls and sorts
 * the sprites, then has the layout place the canvases and emits images, texts and the focus frame
 * from its nodes. UI commands all pass through Push, which applies the node's clip; world sprites
 * do not. The scratch vectors are members reused from build to build, so one DrawList cannot run
 * two builds at once.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/object/world.h"
#include "engine/render/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"

namespace eng {

namespace {

bool Drawable(const Component* c) { return c && c->enabled() && !c->destroyed(); }

// Canvas y runs up and pixel y down, so the box's upper edge becomes the rectangle's y: an upper
// edge at 100 with scale 2 on a 600 pixel screen lands at 400. Taking min and max of the mapped
// corners keeps the size positive when the node is mirrored.
PixelRect ToPixels(const UiNode& n, Box b) {
    const Vec2 lo = n.m.Apply(b.min);
    const Vec2 hi = n.m.Apply(b.min + b.size);
    const float x0 = std::min(lo.x, hi.x), x1 = std::max(lo.x, hi.x);
    const float y0 = std::min(lo.y, hi.y), y1 = std::max(lo.y, hi.y);
    const float screenH = static_cast<float>(Screen::height());
    return {x0 * n.scale, screenH - y1 * n.scale, (x1 - x0) * n.scale, (y1 - y0) * n.scale};
}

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
    // Only a tagged camera ends the search; an untagged pick can still be replaced.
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

// Every camera in hierarchy order, inactive ones too: the active ones come in the order
// MainCamera() sees them, so the pick here is the one it makes. Called every frame, so the walk
// keeps its stack rather than asking for a new list.
Camera* SyncCamerasToScreen() {
    // Shared by all calls, so this function must not run on two threads at once. The loop empties
    // it, leaving no object pointers behind for the next frame.
    static std::vector<const GameObject*> stack;
    MainCameraPick pick;
    detail::PushLoadedRoots(stack);
    while (!stack.empty()) {
        const GameObject* obj = stack.back();
        stack.pop_back();
        // Skips the children too. Inactive objects are still walked: their cameras get the size,
        // and Offer keeps them out of the pick.
        if (obj->destroyed()) continue;
        for (const auto& comp : obj->components())
            if (auto* c = dynamic_cast<Camera*>(comp.get()); c && !c->destroyed()) {
                c->pixelWidth = Screen::width();
                c->pixelHeight = Screen::height();
                pick.Offer(c);
            }
        const auto& kids = obj->children();
        // Pushed last first, so the first child comes off next and the walk is parent, then
        // children in order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return pick.get();
}

// Expects the camera to carry the current screen size, as SyncCamerasToScreen sets it, because its
// screen points are flipped below with Screen's height.
void DrawList::Build(Camera* cam) {
    commands_.clear();
    world_.clear();
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());

    // One pass over the hierarchy: world sprites in hierarchy order, and the canvas roots. The
    // roots go on the stack straight from the scenes, last first, so that they come off in order.
    detail::PushLoadedRoots(stack_);
    while (!stack_.empty()) {
        const GameObject* obj = stack_.back();
        stack_.pop_back();
        // An inactive object hides its whole subtree, whereas a disabled component is skipped on
        // its own.
        if (!obj->activeSelf() || obj->destroyed()) continue;
        bool isCanvas = false;
        for (const auto& c : obj->components()) {
            if (!Drawable(c.get())) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get())) {
                if (sr->sprite && sr->color.a > 0.0f) sprites_.push_back(sr);
            } else if (auto* cv = dynamic_cast<Canvas*>(c.get())) {
                canvases_.push_back(cv);
                isCanvas = true;
            }
        }
        // As a result, sprite renderers below a canvas are not drawn as world sprites, and a
        // canvas nested in another is not collected as a root.
        if (isCanvas) continue;  // a canvas draws its own subtree
        const auto& kids = obj->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack_.push_back(*it);
    }

    // World sprites through the main camera.
    if (cam && cam->orthographicSize > 0.0f) {
        // Half the visible height is orthographicSize, so 600 pixels at size 5 give 60 pixels per
        // world unit.
        const float ppu = screenH / (2.0f * cam->orthographicSize);
        size_t order = 0;
        for (SpriteRenderer* sr : sprites_) {
            const Transform& tr = sr->transform();
            const Vec3 p = tr.position();
            const Vec3 s = tr.lossyScale();
            const float w = std::fabs(sr->size.x * s.x) * ppu;
            const float h = std::fabs(sr->size.y * s.y) * ppu;
            if (w <= 0.0f || h <= 0.0f) continue;
            // A negative size or scale mirrors the sprite. The drawn size stays positive, so the
            // mirroring moves into the pivot and the flip flags.
            const bool mirrorX = (sr->size.x * s.x) < 0.0f;
            const bool mirrorY = (sr->size.y * s.y) < 0.0f;
            // Mirroring swaps the sides, so a pivot at 0.25 lies at 0.75 of the drawn width.
            const float px = mirrorX ? 1.0f - sr->pivot.x : sr->pivot.x;
            const float py = mirrorY ? 1.0f - sr->pivot.y : sr->pivot.y;
            const Vec2 at = cam->WorldToScreenPoint(p);
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Sprite;
            cmd.sprite = sr->sprite;
            cmd.u0 = sr->sprite->u0, cmd.v0 = sr->sprite->v0;
            cmd.u1 = sr->sprite->u1, cmd.v1 = sr->sprite->v1;
            cmd.color = sr->color;
            // A flip on a mirrored sprite cancels out.
            cmd.flipX = sr->flipX != mirrorX;
            cmd.flipY = sr->flipY != mirrorY;
            // From the pivot point to the top-left corner: on a 600 pixel screen, a point at y 200
            // with h 100 and pivot 0.5 gives 400 - 50 = 350.
            cmd.dst = {at.x - px * w, (screenH - at.y) - (1.0f - py) * h, w, h};
            // The pivot again, measured from dst's corner, so that a turn leaves the sprite's
            // position fixed.
            cmd.centre = {px * w, (1.0f - py) * h};
            // Negated because rotation counts counter-clockwise with y up, while a command's angle
            // is clockwise.
            cmd.angle = -tr.eulerAngles().z;
            // Off screen (with room for any turn): nothing to draw.
            const float reach = cmd.angle != 0.0f ? std::max(w, h) : 0.0f;
            if (cmd.dst.x + cmd.dst.w + reach < 0 || cmd.dst.x - reach > screenW ||
                cmd.dst.y + cmd.dst.h + reach < 0 || cmd.dst.y - reach > screenH)
                continue;
            world_.push_back({sr->sortingOrder, p.z, order++, std::move(cmd)});
        }
        // Hierarchy order breaks the ties, so a plain sort orders as a stable one would, without
        // the heap buffer a stable sort takes every frame.
        std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            // Larger z goes first, so among equal sorting orders the sprite with the smaller z
            // ends up on top.
            if (a.z != b.z) return a.z > b.z;
            return a.order < b.order;
        });
        for (auto& item : world_) commands_.push_back(std::move(item.cmd));
    }
    // Must be taken before the canvases append theirs, since it marks where the UI commands begin.
    worldCount_ = commands_.size();

    // Canvases over the world.
    layout_.Build(canvases_);
    EmitCanvases();
    canvases_.clear();
    sprites_.clear();
}

}  // namespace eng

namespace eng {

namespace {
constexpr Color kFocusColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr float kFocusPixels = 3.0f;

// A part of a picture as fractions of the sheet frame the sprite shows, not of the whole sheet.
void MapToFrame(const Sprite& s, DrawCommand& c) {
    // A left half (0 to 0.5) of a frame spanning 0.25 to 0.5 of the sheet becomes 0.25 to 0.375.
    const float du = s.u1 - s.u0, dv = s.v1 - s.v0;
    c.u0 = s.u0 + c.u0 * du;
    c.u1 = s.u0 + c.u1 * du;
    c.v0 = s.v0 + c.v0 * dv;
    c.v1 = s.v0 + c.v1 * dv;
}
}  // namespace

// A clip that covers the whole screen is not recorded, so unmasked elements carry clipped = false.
void DrawList::Push(DrawCommand&& cmd, const UiNode& n) {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    if (n.clip.x > 0 || n.clip.y > 0 || n.clip.w < sw || n.clip.h < sh) {
        // Text is exempt because its dst may be just the layout box, which does not tell how far
        // the glyphs reach.
        if (cmd.kind != DrawCommand::Kind::Text && cmd.dst.Intersect(n.clip).w * cmd.dst.Intersect(n.clip).h <= 0.0f)
            return;  // wholly masked
        cmd.clipped = true;
        cmd.clip = n.clip;
    }
    commands_.push_back(std::move(cmd));
}

// The focus frame waits until its canvas's nodes are through, so it lies over that whole canvas
// but under the next one. This relies on the layout listing a canvas's nodes together, and on the
// node list staying unchanged during the loop, as focusNode points into it.
void DrawList::EmitCanvases() {
    const GameObject* focused = FocusedUiObject();
    const UiNode* focusNode = nullptr;
    const Canvas* canvas = nullptr;
    for (const UiNode& n : layout_.nodes()) {
        if (n.canvas != canvas) {
            if (focusNode) EmitFrame(*focusNode);
            focusNode = nullptr;
            canvas = n.canvas;
        }
        if (n.object == focused) focusNode = &n;
        for (const auto& c : n.object->components()) {
            if (!Drawable(c.get())) continue;
            if (const auto* img = dynamic_cast<const Image*>(c.get()))
                EmitImage(*img, n);
            else if (const auto* txt = dynamic_cast<const Text*>(c.get()))
                EmitText(*txt, n);
        }
    }
    // The last canvas has no successor to trigger its frame.
    if (focusNode) EmitFrame(*focusNode);
}

void DrawList::EmitImage(const Image& img, const UiNode& n) {
    // Tint multiplies the image's own colour, alpha included, so either one at alpha 0 hides the
    // image.
    const Color c{img.color.r * img.tint.r, img.color.g * img.tint.g, img.color.b * img.tint.b,
                  img.color.a * img.tint.a};
    if (c.a <= 0.0f) return;
    Box b = n.box;
    DrawCommand cmd;
    cmd.kind = img.sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Solid;
    cmd.sprite = img.sprite;
    cmd.color = c;
    // A sliced image without a picture falls through and is drawn as a solid box.
    if (img.type == ImageType::Sliced && img.sprite) return EmitSliced(img, n, std::move(cmd));
    // Box and picture are cut by the same share, so a fill uncovers the picture instead of
    // squeezing it. At 0.25 from the right, a box 200 wide starts 150 further in, is 50 wide and
    // shows u from 0.75 to 1.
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
    cmd.dst = ToPixels(n, b);
    if (cmd.dst.w <= 0.0f || cmd.dst.h <= 0.0f) return;
    // Has to follow the fill, which sets fractions of the frame; this turns them into fractions of
    // the sheet.
    if (img.sprite) MapToFrame(*img.sprite, cmd);
    Push(std::move(cmd), n);
}

// Nine parts: corners kept at the border size (shrunk evenly when the box is smaller), edges
// stretched along one axis, the middle along both.
void DrawList::EmitSliced(const Image& img, const UiNode& n, DrawCommand cmd) {
    const Sprite& s = *img.sprite;
    // At least 1, since the border fractions below divide by them.
    const float sw = static_cast<float>(std::max(1, s.width)), sh = static_cast<float>(std::max(1, s.height));
    const Box& b = n.box;
    // Borders are stored left, top, right, bottom in picture pixels; borderScale turns them into
    // canvas units.
    float l = static_cast<float>(s.border[0]) * img.borderScale;
    float t = static_cast<float>(s.border[1]) * img.borderScale;
    float r = static_cast<float>(s.border[2]) * img.borderScale;
    float bo = static_cast<float>(s.border[3]) * img.borderScale;
    // Two borders of 20 in a box 30 wide shrink by 0.75 to 15 each, leaving a middle column of
    // width 0 that the loop skips.
    if (l + r > b.size.x && l + r > 0) {
        const float k = b.size.x / (l + r);
        l *= k;
        r *= k;
    }
    if (t + bo > b.size.y && t + bo > 0) {
        const float k = b.size.y / (t + bo);
        t *= k;
        bo *= k;
    }
    // Columns and rows in canvas units (x right, y up) and in picture fractions (v down).
    const float xs[4] = {b.min.x, b.min.x + l, b.min.x + b.size.x - r, b.min.x + b.size.x};
    const float ys[4] = {b.min.y + b.size.y, b.min.y + b.size.y - t, b.min.y + bo, b.min.y};
    // Taken from the unscaled borders: scaling and shrinking change how large a corner is drawn,
    // not which part of the picture it shows.
    const float us[4] = {0, s.border[0] / sw, 1 - s.border[2] / sw, 1};
    const float vs[4] = {0, s.border[1] / sh, 1 - s.border[3] / sh, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Box part{{xs[col], ys[row + 1]}, {xs[col + 1] - xs[col], ys[row] - ys[row + 1]}};
            if (part.size.x <= 0.0f || part.size.y <= 0.0f) continue;
            // A fresh copy per part, because MapToFrame overwrites the fractions and Push moves
            // the command away.
            DrawCommand c = cmd;
            c.u0 = us[col];
            c.u1 = us[col + 1];
            c.v0 = vs[row];
            c.v1 = vs[row + 1];
            MapToFrame(s, c);
            // Whole pixels, so that neighbouring parts share their edges without a seam.
            const PixelRect d = ToPixels(n, part);
            // Both edges are rounded, not the width. A part at 10.4 that is 10.2 wide runs from 10
            // to 21, where its neighbour starts; a rounded width of 10 would stop at 20 and leave
            // a gap.
            const float x0 = std::round(d.x), y0 = std::round(d.y);
            c.dst = {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
            if (c.dst.w > 0.0f && c.dst.h > 0.0f) Push(std::move(c), n);
        }
}

void DrawList::EmitText(const Text& t, const UiNode& n) {
    if (t.text.empty() || t.color.a <= 0.0f || t.fontSize <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = &t;
    cmd.color = t.color;
    cmd.dst = ToPixels(n, n.box);
    cmd.textScale = n.unitScale();
    if (cmd.textScale <= 0.0f) return;
    // Empty runs_ from here on means the text is drawn whole, without parsed markup.
    runs_.clear();
    if (t.richText && t.text.find('<') != std::string::npos) {
        ParseRichText(t.text, t.color, runs_);
        if (runs_.empty()) return;  // tags around nothing
    }
    // One command is enough here. Its align stays -1, so the text's own alignment places it in the
    // full box.
    if (runs_.size() <= 1) {
        if (!runs_.empty()) {
            cmd.str = runs_.front().text;
            cmd.color = runs_.front().color;
        }
        // Safe for cmd.str, which views the Text component's string and not the run list.
        runs_.clear();
        Push(std::move(cmd), n);
        return;
    }
    // Coloured runs side by side, line by line, placed as the alignment places the whole block.
    TextMeasurer& m = TextMetrics();
    const float px = cmd.textScale;
    const float lineH = m.LineHeight(t.fontSize, t.bold) * px;
    int lines = 1;
    for (const TextRun& r : runs_)
        for (char ch : r.text) lines += ch == '\n' ? 1 : 0;
    // Anchors count row by row from the upper left, so 5 is column 2 (right) in row 1 (middle).
    const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    const float blockH = lineH * static_cast<float>(lines);
    // Three lines of 30 pixels in a box 200 high start 55 down when centred, and 110 down when
    // aligned to the bottom.
    float y = row == 0 ? cmd.dst.y : row == 1 ? cmd.dst.y + (cmd.dst.h - blockH) * 0.5f
                                              : cmd.dst.y + cmd.dst.h - blockH;
    size_t ri = 0, offset = 0;  // where the current line starts
    while (ri < runs_.size()) {
        // Width of this line: runs up to the next line break.
        float lineW = 0;
        {
            // Measures with copies of the position, because the line's start x must be known
            // before the loop below emits the same runs again.
            size_t i = ri, off = offset;
            // The offset applies only to the run the line starts in; later runs count from their
            // beginning.
            for (; i < runs_.size(); ++i, off = 0) {
                const std::string_view rest = runs_[i].text.substr(off);
                const size_t nl = rest.find('\n');
                lineW += m.LineWidth(rest.substr(0, nl), t.fontSize, t.bold) * px;
                if (nl != std::string_view::npos) break;
            }
        }
        float x = column == 0 ? cmd.dst.x : column == 1 ? cmd.dst.x + (cmd.dst.w - lineW) * 0.5f
                                                        : cmd.dst.x + cmd.dst.w - lineW;
        bool lineEnded = false;
        while (ri < runs_.size() && !lineEnded) {
            const std::string_view rest = runs_[ri].text.substr(offset);
            const size_t nl = rest.find('\n');
            const std::string_view piece = rest.substr(0, nl);
            // A blank line emits nothing, but y still moves on by a line below.
            if (!piece.empty()) {
                DrawCommand c = cmd;
                c.str = piece;
                c.color = runs_[ri].color;
                // The piece is already in place, so the text's own alignment must not shift it a
                // second time.
                c.align = static_cast<int>(TextAnchor::UpperLeft);
                const float w = m.LineWidth(piece, t.fontSize, t.bold) * px;
                c.dst = {x, y, w, lineH};
                x += w;
                Push(std::move(c), n);
            }
            if (nl != std::string_view::npos) {
                // Steps over the line break: in "ab\ncd" the break is at 2 and the next line
                // starts at 3. If the break ends the run, the next line starts in the following
                // run.
                offset += nl + 1;
                lineEnded = true;
                if (offset >= runs_[ri].text.size()) {
                    ++ri;
                    offset = 0;
                }
            } else {
                ++ri;
                offset = 0;
            }
        }
        y += lineH;
    }
    runs_.clear();
}

// Four bars just outside the node's rectangle, 3 screen pixels thick at any canvas scale. The
// upper and lower bars also cover the corners: around a 100 by 40 box at (10, 10) the upper one
// starts at (7, 7) and is 106 wide.
void DrawList::EmitFrame(const UiNode& n) {
    const PixelRect r = n.rect;
    const float k = kFocusPixels;
    const PixelRect sides[4] = {{r.x - k, r.y - k, r.w + 2 * k, k},
                                {r.x - k, r.y + r.h, r.w + 2 * k, k},
                                {r.x - k, r.y, k, r.h},
                                {r.x + r.w, r.y, k, r.h}};
    for (const PixelRect& side : sides) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Solid;
        cmd.color = kFocusColor;
        cmd.dst = side;
        // Goes through the node's clip like its content, so a mask cuts the frame too.
        Push(std::move(cmd), n);
    }
}

}  // namespace eng
