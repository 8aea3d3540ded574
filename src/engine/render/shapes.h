#pragma once
// Pictures drawn from shapes at run time: an RGBA canvas with anti-aliased fills (each pixel
// is sampled on a 4 × 4 grid), blended over what is already there.
//
//   eng::PixelCanvas c(64, 64);
//   c.FillRoundedRect(4, 4, 56, 56, 10, {0.2f, 0.2f, 0.3f, 1});
//   c.FillPolygon(points, {1, 0, 0, 1});
//   std::shared_ptr<const eng::Sprite> s = c.ToSprite();
//
// Coordinates are pixels from the top-left corner, y down; pixel (i, j) covers [i, i+1).
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/sprite.h"

namespace eng {

class PixelCanvas {
public:
    PixelCanvas(int width, int height);  // transparent; sides clamped to 1..4096

    int width() const { return w_; }
    int height() const { return h_; }

    // Paints colour c over every pixel by the share of its samples inside the shape, within
    // the bounds [x0, x1) × [y0, y1).
    void Fill(const std::function<bool(float x, float y)>& inside, Color c, float x0, float y0,
              float x1, float y1);
    void FillRect(float x, float y, float w, float h, Color c);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void FillCircle(Vec2 centre, float radius, Color c);
    void FillRing(Vec2 centre, float outer, float inner, Color c);
    // Any simple polygon (even-odd rule).
    void FillPolygon(std::span<const Vec2> points, Color c);
    // A top-to-bottom blend from one colour to another over the whole canvas.
    void FillVerticalGradient(Color top, Color bottom);

    Color Pixel(int x, int y) const;  // transparent outside the canvas
    std::shared_ptr<const Sprite> ToSprite() const;

private:
    void Blend(int x, int y, Color c, float coverage);
    int w_, h_;
    std::vector<float> px_;  // RGBA, straight alpha
};

// The points of a polygon turned by `degrees` (counter-clockwise on screen) about a centre.
std::vector<Vec2> RotatePoints(std::span<const Vec2> points, Vec2 centre, float degrees);
// The points moved away from a centre by a factor (below 1: toward it).
std::vector<Vec2> ScalePoints(std::span<const Vec2> points, Vec2 centre, float scale);

}  // namespace eng
