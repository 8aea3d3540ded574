/*
 * Keeps a table of row tops and a small set of live cells that follows the scroll offset. Reload
 * builds the table and puts the shown cells into pools, one per template; Recycle, run by each
 * layout and by ShowRow, returns cells that left the window and fills the rows that lack one.
 * Focus steering goes through ShowRow, so a row has its cell bound before a widget is looked for
 * in it. The pools must be at least as many as the templates before Recycle runs, which its
 * callers see to.
 */
#include "engine/ui/list_view.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace eng {

void ListView::Awake() {
    shown_.reserve(64);
}

ScrollRect* ListView::scroll() const { return gameObject().GetComponent<ScrollRect>(); }

float ListView::RowTop(int row) const {
    if (rowTops_.size() < 2) return 0;
    // rowCount() itself is allowed, so RowTop(row + 1) is the bottom of any row, the last one
    // included.
    row = std::clamp(row, 0, rowCount());
    return rowTops_[static_cast<size_t>(row)];
}

GameObject* ListView::CellOf(int row) const {
    for (const Cell& c : shown_)
        if (c.row == row) return c.object.Get();
    return nullptr;
}

void ListView::Reload() {
    // The pools only grow, so the kind stored in an older cell remains a valid index.
    if (spare_.size() < templates.size()) spare_.resize(templates.size());
    const int n = source.count ? std::max(0, source.count()) : 0;
    rowTops_.assign(static_cast<size_t>(n) + 1, 0.0f);
    // Heights 100, 0 and 50 give tops 0, 100, 100, 150. Negative heights count as 0 because the
    // binary search in Recycle needs tops that never decrease.
    for (int i = 0; i < n; ++i)
        rowTops_[static_cast<size_t>(i) + 1] =
            rowTops_[static_cast<size_t>(i)] + std::max(0.0f, source.rowHeight ? source.rowHeight(i) : 0.0f);
    // Every shown cell is put aside and bound again by the next layout.
    for (Cell& c : shown_)
        if (GameObject* g = c.object.Get()) {
            g->SetActive(false);
            spare_[static_cast<size_t>(c.kind)].push_back(c.object);
        }
    shown_.clear();
    if (ScrollRect* s = scroll())
        if (RectTransform* content = s->content.Get()) {
            // The new length has to be set before the offset, which is clamped against it.
            content->SetSize(1, rowTops_.back());
            s->SetOffset(s->offset());  // clamped to the new length
        }
}

void ListView::JumpTo(int row, bool animated) {
    ScrollRect* s = scroll();
    if (!s || rowCount() <= 0) return;
    // An earlier tween would go on writing its own offsets over this jump.
    jump_.Kill();
    // Rows near the end cannot reach the top: with 1000 of content in a view of 400, a row at 900
    // stops at offset 600.
    const float target = std::min(RowTop(std::clamp(row, 0, rowCount() - 1)), s->maxOffset().y);
    if (!animated || jumpDuration <= 0.0f) {
        s->SetOffset({s->offset().x, target});
        return;
    }
    s->StopMovement();
    // The tween can outlive the ScrollRect, so its callbacks hold a Ref and test it at each step.
    Ref<ScrollRect> ref = s->Self<ScrollRect>();
    jump_ = Tween::To<float>([ref] { return ref ? ref->offset().y : 0.0f; },
                             [ref](float y) {
                                 // x is read afresh, so only the vertical offset is driven.
                                 if (ref) ref->SetOffset({ref->offset().x, y});
                             },
                             target, jumpDuration, Self());
}

void ListView::Recycle(float top, float bottom) {
    // Rows that left the window give their cells back.
    for (size_t i = 0; i < shown_.size();) {
        const Cell& c = shown_[i];
        const bool gone = !c.object;
        const float t = RowTop(c.row), b = RowTop(c.row + 1);
        // Rows that merely touch an edge of the window are outside it. A cell whose object is gone
        // is dropped without entering a pool.
        if (gone || c.row >= rowCount() || b <= top || t >= bottom) {
            if (GameObject* g = c.object.Get()) {
                g->SetActive(false);
                spare_[static_cast<size_t>(c.kind)].push_back(c.object);
            }
            // The last entry fills the hole and i stays put, so that entry is tested next; the
            // order of shown_ therefore means nothing.
            shown_[i] = shown_.back();
            shown_.pop_back();
        } else {
            ++i;
        }
    }
    // The first row whose bottom is below the window's top.
    const auto it = std::upper_bound(rowTops_.begin() + 1, rowTops_.end(), top);
    first_ = static_cast<int>(it - rowTops_.begin()) - 1;
    ScrollRect* s = scroll();
    RectTransform* content = s ? s->content.Get() : nullptr;
    if (!content) return;
    for (int row = first_; row < rowCount() && RowTop(row) < bottom; ++row) {
        // A row that still has its cell is left alone, and its bind is not called again.
        if (RowTop(row + 1) <= top || CellOf(row)) continue;
        // An index out of range falls to the nearest template: 5 with two templates becomes 1. The
        // inner max keeps the upper bound from dropping below 0 when there are none.
        const int kind = std::clamp(source.cellTemplate ? source.cellTemplate(row) : 0, 0,
                                    std::max(0, static_cast<int>(templates.size()) - 1));
        if (templates.empty()) return;
        auto& pool = spare_[static_cast<size_t>(kind)];
        GameObject* cell = nullptr;
        // Pooled cells may have been destroyed meanwhile; such entries are thrown away until a
        // live one turns up.
        while (!pool.empty() && !cell) {
            cell = pool.back().Get();
            pool.pop_back();
        }
        if (!cell) {
            cell = templates[static_cast<size_t>(kind)](&content->gameObject());
            // The row stays without a cell and is tried again at the next pass.
            if (!cell) continue;
            ++created_;
        }
        RectTransform* rt = cell->GetComponent<RectTransform>();
        if (!rt) rt = cell->AddComponent<RectTransform>();
        // Anchored across the content's full width, so a sizeDelta.x of 0 means as wide as the
        // content. All of this is set again on reuse, since the cell may come from a row of
        // another height.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, RowTop(row + 1) - RowTop(row)};
        rt->anchoredPosition = {0, -RowTop(row), rt->anchoredPosition.z};
        if (!cell->activeSelf()) cell->SetActive(true);
        // Bind sees an active cell with its final box, but CellOf does not find it until the entry
        // is added below.
        if (source.bind) source.bind(*cell, row);
        shown_.push_back({row, kind, cell->Self()});
    }
}

void ListView::ShowRow(int row) {
    ScrollRect* s = scroll();
    const RectTransform* view = gameObject().GetComponent<RectTransform>();
    if (!s || !view || row < 0 || row >= rowCount()) return;
    const float height = view->Size().y;
    float y = s->offset().y;
    if (RowTop(row + 1) > y + height) y = RowTop(row + 1) - height;
    // Tested second so that the top wins for a tall row: a row from 400 to 800 in a view of 300
    // first gives 500, then 400.
    if (RowTop(row) < y) y = RowTop(row);
    if (y != s->offset().y) {
        jump_.Kill();
        s->SetOffset({s->offset().x, y});
    }
    if (spare_.size() < templates.size()) spare_.resize(templates.size());
    // The offset is read back because SetOffset may have clamped it. Recycling here rather than at
    // the next layout lets the caller use CellOf straight away.
    Recycle(s->offset().y, s->offset().y + height);
}

int ListView::RowHolding(const GameObject* object) const {
    // Climbs from the object towards the list, so a widget deep inside a cell is found too; the
    // list itself gives -1.
    for (; object && object != &gameObject(); object = object->parent())
        for (const Cell& c : shown_)
            if (c.object.Get() == object) return c.row;
    return -1;
}

namespace {

bool Focusable(const Selectable* s) { return s && s->isActiveAndEnabled() && s->IsInteractable(); }

// The child indices from an ancestor down to the object; empty when it is not below it.
std::vector<size_t> PathFrom(const GameObject* ancestor, const GameObject* object) {
    std::vector<size_t> path;
    for (; object && object != ancestor; object = object->parent()) {
        const GameObject* parent = object->parent();
        if (!parent) return {};
        const auto& siblings = parent->children();
        path.push_back(static_cast<size_t>(std::find(siblings.begin(), siblings.end(), object) - siblings.begin()));
    }
    if (object != ancestor) return {};
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

Selectable* ListView::FocusIn(GameObject& cell, int row, const std::vector<size_t>& path) {
    // When set, this callback decides alone: a null or unfocusable answer means the row has
    // nothing to focus.
    if (source.focusTarget) {
        Selectable* s = source.focusTarget(cell, row);
        return Focusable(s) ? s : nullptr;
    }
    if (!path.empty()) {
        const GameObject* at = &cell;
        // A cell of another template may lack this place; the walk then ends in null and the first
        // focusable widget is taken.
        for (size_t i = 0; at && i < path.size(); ++i)
            at = path[i] < at->children().size() ? at->children()[path[i]] : nullptr;
        if (at)
            if (Selectable* s = at->GetComponent<Selectable>(); Focusable(s)) return s;
    }
    for (Selectable* s : cell.GetComponentsInChildren<Selectable>())
        if (Focusable(s)) return s;
    return nullptr;
}

Selectable* ListView::SteerFocus(Selectable& from, Selectable* next, int dx, int dy) {
    if (dy == 0) return nullptr;
    const int fromRow = RowHolding(&from.gameObject());
    if (fromRow < 0) {
        // Coming in from outside: to the row the nearest widget is in, shown whole.
        const int row = next ? RowHolding(&next->gameObject()) : -1;
        if (row < 0) return nullptr;
        const std::vector<size_t> path = PathFrom(CellOf(row), &next->gameObject());
        ShowRow(row);
        GameObject* cell = CellOf(row);
        return cell ? FocusIn(*cell, row, path) : nullptr;
    }
    // Taken before any scrolling, which may hand the cell to another row.
    const std::vector<size_t> path = PathFrom(CellOf(fromRow), &from.gameObject());
    const int step = dy > 0 ? 1 : -1;
    for (int row = fromRow + step; row >= 0 && row < rowCount(); row += step) {
        // A row can only be asked for a widget once its cell is bound, so rows that turn out to
        // have none are scrolled through as well.
        ShowRow(row);
        if (GameObject* cell = CellOf(row))
            if (Selectable* s = FocusIn(*cell, row, path)) return s;
    }
    return nullptr;  // past the first or the last row: out of the list, or nowhere
}

void ListView::ApplyLayout() {
    ScrollRect* s = scroll();
    const RectTransform* view = gameObject().GetComponent<RectTransform>();
    if (!s || !view) return;
    if (spare_.size() < templates.size()) spare_.resize(templates.size());
    const float top = s->offset().y;
    Recycle(top, top + view->Size().y);
    if (top != reportedOffset_) {
        // The negative start value marks that nothing was reported yet, so the first layout only
        // records the offset. Later signals go out after Recycle, when the cells already match the
        // new offset.
        const bool first = reportedOffset_ < 0;
        reportedOffset_ = top;
        if (!first) onScrollChanged.Emit(top);
    }
}

}  // namespace eng
