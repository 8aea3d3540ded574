/*
 * Turns the canvases of the loaded scenes into a flat list of nodes in draw order, each with its
 * box in screen pixels. Build collects and sorts the canvases, then fits each to the screen, runs
 * its layout controllers and calls Walk, which works out each box from its parent's. HitTest and
 * NodeOf search the list of the latest build, so an object moved afterwards keeps its old box
 * until Build runs again.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/object/world.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {

namespace {

// Leaves out whether the object is active: the walks test that with Shown on the way down.
bool Live(const Component* c) { return c && c->enabled() && !c->destroyed(); }
bool Shown(const GameObject* g) { return g->activeSelf() && !g->destroyed(); }

// A pointer, drag or scroll handler is enough by itself, without an image or text that has
// raycastTarget set.
bool TakesPointers(const GameObject& obj) {
    for (const auto& c : obj.components()) {
        if (!Live(c.get())) continue;
        if (dynamic_cast<const IPointerHandler*>(c.get()) || dynamic_cast<const IDragHandler*>(c.get()) ||
            dynamic_cast<const IScrollHandler*>(c.get()))
            return true;
        if (const auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget)
            return true;
        if (const auto* txt = dynamic_cast<const Text*>(c.get()); txt && txt->raycastTarget)
            return true;
    }
    return false;
}

void RunControllers(GameObject& obj) {
    for (GameObject* child : obj.children())
        if (Shown(child)) RunControllers(*child);
    // Phase 0 runs for all components before phase 1, whatever their order on the object; a
    // controller with another phase is not run.
    for (int phase = 0; phase < 2; ++phase)
        for (const auto& c : obj.components())
            if (Live(c.get()))
                if (auto* lc = dynamic_cast<ILayoutController*>(c.get()); lc && lc->phase() == phase)
                    lc->ApplyLayout();
}

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Boxes that do not meet get a size of 0, which Contains never accepts: x 0 to 100 with x 150
    // to 200 gives x0 = 150, x1 = 100 and a width of 0 instead of -50.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void ApplyLayoutControllers(GameObject& root) { RunControllers(root); }

void detail::PushLoadedRoots(std::vector<const GameObject*>& stack) {
    const auto rootLists = LoadedRootLists();
    for (auto list = rootLists.rbegin(); list != rootLists.rend(); ++list)
        for (auto it = list->rbegin(); it != list->rend(); ++it) stack.push_back(it->get());
}

UiLayout& UiLayout::Shared() {
    static UiLayout layout;
    return layout;
}

void UiLayout::Build() {
    canvases_.clear();
    detail::PushLoadedRoots(stack_);
    while (!stack_.empty()) {
        const GameObject* obj = stack_.back();
        stack_.pop_back();
        // A subtree that never held a canvas is passed by unopened (a play's notes, say).
        if (!Shown(obj) || !obj->MayHoldBelow(kCanvasSearchMark)) continue;
        // A disabled canvas does not end the search: its children are still looked through for
        // canvases of their own.
        if (auto* cv = obj->GetComponent<Canvas>(); cv && Live(cv)) {
            canvases_.push_back(cv);
            continue;  // a canvas lays out its own subtree
        }
        const auto& kids = obj->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if ((*it)->MayHoldBelow(kCanvasSearchMark)) stack_.push_back(*it);
    }
    Build(canvases_);
    canvases_.clear();
}

void UiLayout::Build(std::vector<Canvas*>& canvases) {
    nodes_.clear();
    // By sortingOrder, keeping hierarchy order among equals; an insertion sort, as there are few
    // canvases and a stable sort would take a buffer from the heap every frame.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());
    for (Canvas* cv : canvases) {
        cv->FitToScreen();
        // Must come before Walk, which reads the anchors, sizes and positions the controllers set.
        ApplyLayoutControllers(cv->gameObject());
        const float scale = cv->scaleFactor();
        const Box screenBox{{0, 0}, {screenW / scale, screenH / scale}};
        Walk(cv->gameObject(), screenBox, {}, {0, 0, screenW, screenH}, cv, scale, screenH);
    }
}

// parent: the parent's box in its own space; m maps that space to the canvas.
void UiLayout::Walk(const GameObject& obj, Box parent, const Affine& m, PixelRect clip,
                    Canvas* canvas, float scale, float screenH) {
    Box box = parent;
    Affine mine = m;
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    // The canvas's own object keeps the whole screen as its box, whatever its RectTransform says.
    // A canvas nested below it is placed like any other element.
    if (rt && &obj != &canvas->gameObject()) {
        const Vec2 spanMin{parent.min.x + parent.size.x * rt->anchorMin.x,
                           parent.min.y + parent.size.y * rt->anchorMin.y};
        const Vec2 span{parent.size.x * (rt->anchorMax.x - rt->anchorMin.x),
                        parent.size.y * (rt->anchorMax.y - rt->anchorMin.y)};
        // sizeDelta adds to the span between the anchors. In a parent 200 wide starting at 0,
        // anchors 0 and 1 with a sizeDelta of -20, pivot 0.5 and no offset give span 200, size
        // 180, pivotAt 100 and a box from 10 to 190.
        const Vec2 size{span.x + rt->sizeDelta.x, span.y + rt->sizeDelta.y};
        const Vec2 pivotAt{spanMin.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                           spanMin.y + span.y * rt->pivot.y + rt->anchoredPosition.y};
        box = {{pivotAt.x - size.x * rt->pivot.x, pivotAt.y - size.y * rt->pivot.y}, size};
        // The object's scale works about its pivot, for itself and its children.
        const Vec3 s = obj.transform().localScale();
        if (s.x != 1.0f || s.y != 1.0f) {
            // The offset keeps the pivot in place: at pivot 100 and scale 2 it is 100 - 200 =
            // -100, so 100 maps to 200 - 100 = 100. The parent's map is then applied after this
            // one.
            const Affine local{s.x, s.y, pivotAt.x - pivotAt.x * s.x, pivotAt.y - pivotAt.y * s.y};
            mine = {m.sx * local.sx, m.sy * local.sy, m.sx * local.tx + m.tx,
                    m.sy * local.ty + m.ty};
        }
    }
    const Vec2 lo = mine.Apply(box.min);
    const Vec2 hi = mine.Apply(box.min + box.size);
    // A negative scale swaps the corners, so they are put in order before the rect is made.
    const float x0 = std::min(lo.x, hi.x), x1 = std::max(lo.x, hi.x);
    const float y0 = std::min(lo.y, hi.y), y1 = std::max(lo.y, hi.y);
    const size_t index = nodes_.size();
    UiNode node;
    node.object = &obj;
    node.canvas = canvas;
    node.box = box;
    node.m = mine;
    // Flips y, as canvas units go up and pixels go down: with screenH 1080, scale 2 and a top edge
    // y1 of 100, the rect starts at 1080 - 200 = 880.
    node.rect = {x0 * scale, screenH - y1 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
    node.clip = clip;
    node.scale = scale;
    nodes_.push_back(node);
    PixelRect childClip = clip;
    // The mask narrows the clip of its children only; its own node keeps the clip from above.
    if (const Mask* mask = obj.GetComponent<Mask>(); mask && Live(mask))
        childClip = clip.Intersect(nodes_[index].rect);
    for (const GameObject* child : obj.children())
        if (Shown(child)) Walk(*child, box, mine, childClip, canvas, scale, screenH);
    // Set once the subtree is in: a node at 5 with two descendants gets 8, and any node from 8 on
    // is drawn over all of them. It goes through the index because push_back may have moved the
    // nodes.
    nodes_[index].end = static_cast<int>(nodes_.size());
}

// Null also for an object that was hidden or under no canvas at the last build. The pointer goes
// stale with the next Build.
const UiNode* UiLayout::NodeOf(const GameObject* object) const {
    for (const UiNode& n : nodes_)
        if (n.object == object) return &n;
    return nullptr;
}

int UiLayout::HitTest(Vec2 p) const {
    const float px = p.x, py = static_cast<float>(Screen::height()) - p.y;
    // Backwards, so the node drawn last wins. The box tests come first and spare most nodes the
    // look through their components.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes_[static_cast<size_t>(i)];
        if (n.rect.Contains(px, py) && n.clip.Contains(px, py) && TakesPointers(*n.object))
            return i;
    }
    return -1;
}

}  // namespace eng
