#pragma once
// The layout box of a UI element, relative to its parent's box: anchors (fractions of the
// parent's box), the offset of the pivot from the anchor point, and the size beyond the
// anchored span. Sits beside the object's Transform; drawing is not its concern.
#include "engine/object/game_object.h"
#include "engine/base/math.h"

namespace eng {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec3 anchoredPosition{0, 0, 0};  // z is the local depth
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // Width and height of the box: the anchored span of the parent's box plus sizeDelta.
    // Without a parent box the span counts as 0.
    Vec2 Size() const;
    // Changes sizeDelta so that the box has this width (axis 0) or height (axis 1).
    void SetSize(int axis, float size);

    // The RectTransform of the parent object, if any.
    RectTransform* ParentRect() const;
};

}  // namespace eng
