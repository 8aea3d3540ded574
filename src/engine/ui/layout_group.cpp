/*
 * Measures a set of children and writes their anchors, positions and sizes, with one shared
 * routine for both stack directions and separate arithmetic for the grid. Each ApplyLayout first
 * asks for the preferred size, and alignment then shares out the difference between that and the
 * group's own box. The children that are counted and those that are placed pass the same Placed
 * test, so the two passes agree. The fitter works the other way round and writes a measured size
 * back into its own box.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text_metrics.h"

namespace eng {

namespace {

bool Placed(const GameObject* g) { return g->activeSelf() && !g->destroyed() && g->GetComponent<RectTransform>(); }

// Puts a child's box with its top-left corner at (x, y) below the group's top-left corner.
void PlaceChild(RectTransform& rt, float x, float y, Vec2 size) {
    // With both anchors on one point the anchored span is zero, so sizeDelta is the whole size. A
    // 100 by 40 child with its pivot in the middle, put at (10, 20), gets anchoredPosition (60,
    // -40); y is negated because positions grow upwards.
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = size;
    rt.anchoredPosition = {x + size.x * rt.pivot.x, -(y + size.y * (1.0f - rt.pivot.y)),
                           rt.anchoredPosition.z};
}

// 0, 0.5 or 1: where along each axis an alignment puts the block.
float Column(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Relies on the enumerators running row by row, three to a row: value 5 gives column 1 and row
// 0.5.
float Row(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

Vec2 OwnSize(const Component& c) {
    const RectTransform* rt = c.gameObject().GetComponent<RectTransform>();
    return rt ? rt->Size() : Vec2{};
}

// Vertical (axis 1) or horizontal (axis 0) stack.
Vec2 StackPreferred(const LayoutGroup& g, int axis) {
    float main = 0, cross = 0;
    int n = 0;
    for (const GameObject* child : g.gameObject().children()) {
        if (!Placed(child)) continue;
        const Vec2 s = child->GetComponent<RectTransform>()->Size();
        main += axis == 1 ? s.y : s.x;
        cross = std::max(cross, axis == 1 ? s.x : s.y);
        ++n;
    }
    // Gaps lie only between children: heights 30 and 50 with spacing 10 make 90 before padding.
    if (n > 1) main += g.spacing * static_cast<float>(n - 1);
    const Padding& p = g.padding;
    return axis == 1 ? Vec2{cross + p.left + p.right, main + p.top + p.bottom}
                     : Vec2{main + p.left + p.right, cross + p.top + p.bottom};
}

void StackLayout(LayoutGroup& g, int axis) {
    const Vec2 own = OwnSize(g);
    const Padding& p = g.padding;
    const Vec2 inner{own.x - p.left - p.right, own.y - p.top - p.bottom};
    const Vec2 pref = StackPreferred(g, axis);
    const float used = axis == 1 ? pref.y - p.top - p.bottom : pref.x - p.left - p.right;
    // The free space may be negative when the children overflow; a middle alignment then lets them
    // stick out equally at both ends. With 200 inside and 90 used, it starts 55 below the padding.
    float at = axis == 1 ? p.top + (inner.y - used) * Row(g.childAlignment)
                         : p.left + (inner.x - used) * Column(g.childAlignment);
    for (GameObject* child : g.gameObject().children()) {
        if (!Placed(child)) continue;
        RectTransform& rt = *child->GetComponent<RectTransform>();
        // Read before PlaceChild collapses the anchors, so a stretched child keeps the size it had
        // resolved to.
        Vec2 s = rt.Size();
        if (axis == 1) {
            if (g.controlChildCrossSize) s.x = inner.x;
            PlaceChild(rt, p.left + (inner.x - s.x) * Column(g.childAlignment), at, s);
            at += s.y + g.spacing;
        } else {
            if (g.controlChildCrossSize) s.y = inner.y;
            PlaceChild(rt, at, p.top + (inner.y - s.y) * Row(g.childAlignment), s);
            at += s.x + g.spacing;
        }
    }
}

int ActiveChildren(const Component& c) {
    int n = 0;
    for (const GameObject* child : c.gameObject().children()) n += Placed(child) ? 1 : 0;
    return n;
}

}  // namespace

Vec2 VerticalLayoutGroup::PreferredSize() const { return StackPreferred(*this, 1); }
void VerticalLayoutGroup::ApplyLayout() { StackLayout(*this, 1); }
Vec2 HorizontalLayoutGroup::PreferredSize() const { return StackPreferred(*this, 0); }
void HorizontalLayoutGroup::ApplyLayout() { StackLayout(*this, 0); }

int GridLayoutGroup::ColumnCount() const {
    if (columns > 0) return columns;
    const float inner = OwnSize(*this).x - padding.left - padding.right;
    const float step = cellSize.x + cellSpacing.x;
    // k columns need k cells but only k - 1 gaps, so one gap is added to the width first: 320
    // inside with cells of 100 and gaps of 10 gives 330 / 110 = 3.
    const int fit = step > 0 ? static_cast<int>(std::floor((inner + cellSpacing.x) / step)) : 1;
    // At least 1, as callers divide by the result.
    return std::max(1, fit);
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const int n = ActiveChildren(*this);
    // A single part-filled row counts only the columns it uses, so that it is aligned by its real
    // width.
    const int cols = std::min(ColumnCount(), std::max(n, 1));
    // Rounds up: 7 children in 3 columns take 3 rows.
    const int rows = n > 0 ? (n + cols - 1) / cols : 0;
    auto span = [](int k, float cell, float gap) {
        return k > 0 ? static_cast<float>(k) * cell + static_cast<float>(k - 1) * gap : 0.0f;
    };
    return {span(cols, cellSize.x, cellSpacing.x) + padding.left + padding.right,
            span(rows, cellSize.y, cellSpacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::ApplyLayout() {
    const Vec2 own = OwnSize(*this);
    const Vec2 pref = PreferredSize();
    // Both sizes include the padding, so it cancels out of the difference.
    const float x0 = padding.left + (own.x - pref.x) * Column(childAlignment);
    const float y0 = padding.top + (own.y - pref.y) * Row(childAlignment);
    const int cols = ColumnCount();
    int i = 0;
    for (GameObject* child : gameObject().children()) {
        if (!Placed(child)) continue;
        const int r = i / cols, c = i % cols;
        PlaceChild(*child->GetComponent<RectTransform>(),
                   x0 + static_cast<float>(c) * (cellSize.x + cellSpacing.x),
                   y0 + static_cast<float>(r) * (cellSize.y + cellSpacing.y), cellSize);
        ++i;
    }
}

void ContentSizeFitter::ApplyLayout() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    Vec2 want;
    if (const LayoutGroup* g = gameObject().GetComponent<LayoutGroup>())
        want = g->PreferredSize();
    else if (const Text* t = gameObject().GetComponent<Text>())
        want = MeasureText(*t);
    else
        return;
    if (fitWidth) rt->SetSize(0, want.x);
    if (fitHeight) rt->SetSize(1, want.y);
}

}  // namespace eng
