#pragma once
// A UI picture: a sprite drawn in the object's RectTransform box, tinted by a colour. Without a
// sprite the box is filled with the colour. A filled image shows only the fillAmount share of
// its box (and of its picture), measured from the fill origin. A sliced image keeps the
// sprite's borders at their size and stretches the middle, so panels and buttons of any size
// keep clean corners.
#include <memory>

#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/render/sprite.h"

namespace eng {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical };
// Where a fill starts: the left (horizontal) or bottom (vertical) edge, or the opposite one.
enum class FillOrigin { LeftOrBottom, RightOrTop };

class Image : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color{1, 1, 1, 1};
    // Multiplies color when drawn: widgets show their state with it, leaving color to the game.
    Color tint{1, 1, 1, 1};
    // The height a layout group gives the element; below 0 when the element sets none.
    float preferredHeight = -1.0f;
    // Takes pointers: the topmost such image under a pointer receives it, and blocks what lies
    // under it.
    bool raycastTarget = false;

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::LeftOrBottom;
    float fillAmount = 1.0f;  // 0..1, read only when type is Filled
    // Canvas units per sprite pixel for the borders of a sliced image.
    float borderScale = 1.0f;
};

}  // namespace eng
