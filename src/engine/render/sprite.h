#pragma once
// A picture to draw: a resource by name with its pixel size, or pixels made at run time.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Sprite {
    std::string picture;          // resource name; empty for a picture made at run time
    int width = 0;                // pixels
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA, 4 bytes a pixel, rows top first; empty for a resource
    // Pixels at the left, top, right and bottom edges that a sliced image keeps unstretched.
    int border[4] = {0, 0, 0, 0};
    // The part of the picture shown, as fractions of its size: a frame of a sprite sheet.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

}  // namespace eng
