#pragma once
// Layout groups place the active children of their object, in child order, inside its box less
// the padding: one under another (vertical), side by side (horizontal) or in a grid of cells
// (rows filled left to right). The block of children is aligned in the box by childAlignment.
// A content-size fitter sizes its own box to its content: the preferred size of a group on the
// same object, else the measured size of its text.
//
// Children are placed from their anchors at the top-left corner of the group; a group that
// controls the children's width (vertical) or height (horizontal) stretches them across.
#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace eng {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component, public ILayoutController {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildCrossSize = false;

    // The size that holds every active child, with padding and spacing.
    virtual Vec2 PreferredSize() const = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    Vec2 PreferredSize() const override;
    void ApplyLayout() override;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    Vec2 PreferredSize() const override;
    void ApplyLayout() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    int columns = 0;  // 0: as many as fit the width
    Vec2 PreferredSize() const override;
    void ApplyLayout() override;
    int ColumnCount() const;
};

class ContentSizeFitter : public Component, public ILayoutController {
public:
    bool fitWidth = false;
    bool fitHeight = true;
    int phase() const override { return 0; }
    void ApplyLayout() override;
};

}  // namespace eng
