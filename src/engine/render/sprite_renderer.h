#pragma once
// A picture in the world, drawn through the play camera at its object's position: a box of
// `size` world units (times the object's scale; a negative scale mirrors) with `pivot` at the
// object's position, turned by the object's rotation about Z. Sprites are drawn in order of
// sortingOrder, then from far to near (larger z first), then in hierarchy order.
#include <memory>

#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Sprite> sprite;  // none: nothing is drawn
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    Vec2 size{1, 1};          // world units before scale
    Vec2 pivot{0.5f, 0.5f};   // fraction of the box at the object's position
};

}  // namespace eng
