#pragma once
// A UI picture: a sprite (a picture by name with its pixel size, or pixels made at run time)
// drawn in the object's RectTransform box, tinted by a colour.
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

class Image : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color{1, 1, 1, 1};
    // The height a layout group gives the element; below 0 when the element sets none.
    float preferredHeight = -1.0f;
};

}  // namespace eng
