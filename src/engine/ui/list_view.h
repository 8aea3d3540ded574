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
#include <functional>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/signal.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout.h"

namespace eng {

class ScrollRect;

struct ListSource {
    std::function<int()> count;
    std::function<float(int row)> rowHeight;     // canvas units
    std::function<int(int row)> cellTemplate;    // index into templates; none: 0
    std::function<void(GameObject& cell, int row)> bind;
};

class ListView : public Component, public ILayoutController {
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
    std::vector<float> rowTops_{0.0f};  // rowTops_[i]: top of row i; the last is the total
    std::vector<Cell> shown_;
    std::vector<std::vector<Ref<GameObject>>> spare_;
    int first_ = 0;
    int created_ = 0;
    float reportedOffset_ = -1;
    TweenHandle jump_;
};

}  // namespace eng
