#pragma once
// A UI picture: a sprite (a picture by name with its pixel size, or pixels made at run time)
// drawn in the object's RectTransform box, tinted by a colour. Without a sprite the box is
// filled with the colour. A filled image shows only the fillAmount share of its box (and of
// its picture), measured from the fill origin.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/math.h"

namespace eng {

struct Sprite {
    std::string picture;          // resource name; empty for a picture made at run time
    int width = 0;                // pixels
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA, 4 bytes a pixel, rows top first; empty for a resource
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
// Where a fill starts: the left (horizontal) or bottom (vertical) edge, or the opposite one.
enum class FillOrigin { LeftOrBottom, RightOrTop };

class Image : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color{1, 1, 1, 1};
    // The height a layout group gives the element; below 0 when the element sets none.
    float preferredHeight = -1.0f;

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::LeftOrBottom;
    float fillAmount = 1.0f;  // 0..1, read only when type is Filled
};

}  // namespace eng
