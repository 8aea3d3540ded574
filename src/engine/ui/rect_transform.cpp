/*
 * Converts between anchors plus sizeDelta and a real box size. Size climbs the parents on each
 * call and caches nothing, so stretched boxes follow their ancestors.
 */
#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::Size() const {
    Vec2 parentSize{0, 0};
    if (RectTransform* p = ParentRect()) parentSize = p->Size();
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

void RectTransform::SetSize(int axis, float size) {
    Vec2 parentSize{0, 0};
    if (RectTransform* p = ParentRect()) parentSize = p->Size();
    // In a parent 400 wide with anchors 0 and 1, width 300 stores -100.
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
}

}  // namespace eng
