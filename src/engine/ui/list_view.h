#pragma once
// A long list at the cost of the rows on screen: a vertical ScrollRect on the same object
// scrolls a content box as tall as all rows, and only the rows that show have a cell. A cell
// that scrolls out is put aside and given to the next row of its template that scrolls in.
//
//   list->source = {.count = [&] { return songs.size(); },
//                   .rowHeight = [](int) { return 120.0f; },
//                   .cellTemplate = [&](int i) { return songs[i].locked ? 1 : 0; },
//                   .bind = [&](eng::GameObject& cell, int i) { ... }};
//   list->templates = {makeSongCell, makeLockedCell};
//   list->Reload();
//
// Up and Down move the focus a row at a time, past the rows on screen too: the row is scrolled
// into view and its cell bound before it takes the focus. Rows without a widget to focus are
// passed over.
#include <functional>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/signal.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

namespace eng {

class ScrollRect;
class Selectable;

struct ListSource {
    std::function<int()> count;
    std::function<float(int row)> rowHeight;     // canvas units
    std::function<int(int row)> cellTemplate;    // index into templates; none: 0
    std::function<void(GameObject& cell, int row)> bind;
    // The widget of a bound cell that the keys focus (the row's main action). None: the one at
    // the same place in the cell as the widget the focus comes from, else the cell's first.
    std::function<Selectable*(GameObject& cell, int row)> focusTarget;
};

class ListView : public Component, public ILayoutController, public IMoveHandler {
public:
    ListSource source;
    std::vector<Prefab> templates;
    float jumpDuration = 0.3f;
    Signal<float> onScrollChanged;  // the scroll offset from the top, canvas units

    // Reads the count and the row heights again and binds every shown cell anew.
    void Reload();
    // Brings a row to the top (as far as the end allows), at once or by a tween.
    void JumpTo(int row, bool animated = false);
    int FirstVisibleIndex() const { return first_; }
    int rowCount() const { return static_cast<int>(rowTops_.size()) - 1; }
    float RowTop(int row) const;  // from the top of the content
    // Cells made so far and cells in use now (for tests of the reuse).
    int createdCells() const { return created_; }
    int shownCells() const { return static_cast<int>(shown_.size()); }
    GameObject* CellOf(int row) const;
    // Scrolls as little as it takes to show the whole row (its top, when it is taller than the
    // view) and binds its cell at once.
    void ShowRow(int row);

    Selectable* SteerFocus(Selectable& from, Selectable* next, int dx, int dy) override;

    void Awake() override;
    void ApplyLayout() override;

private:
    struct Cell {
        int row;
        int kind;
        Ref<GameObject> object;
    };
    ScrollRect* scroll() const;
    void Recycle(float top, float bottom);
    int RowHolding(const GameObject* object) const;
    Selectable* FocusIn(GameObject& cell, int row, const std::vector<size_t>& path);
    std::vector<float> rowTops_{0.0f};  // rowTops_[i]: top of row i; the last is the total
    std::vector<Cell> shown_;
    std::vector<std::vector<Ref<GameObject>>> spare_;
    int first_ = 0;
    int created_ = 0;
    float reportedOffset_ = -1;
    TweenHandle jump_;
};

}  // namespace eng
