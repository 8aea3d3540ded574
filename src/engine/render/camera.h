#pragma once
// An orthographic camera looking down -z at the plane z = 0: what it shows is a box of half
// height orthographicSize and half width orthographicSize × aspect around its object's world
// position. Screen points are pixels with the origin bottom-left, as touches report them.
#include "engine/object/game_object.h"
#include "engine/base/math.h"

namespace eng {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the visible height, world units
    // The screen the camera draws to; headless this is a phone-shaped 720 × 1280.
    int pixelWidth = 720;
    int pixelHeight = 1280;

    // Width over height; 1 for a degenerate screen.
    float aspect() const;
    // The world point under a screen point, at depth 0.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace eng
