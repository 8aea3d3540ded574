/*
 * Paints shapes into a float RGBA canvas. Each shape method supplies an inside test and a bounding
 * box to Fill, which samples the test at 16 points per pixel and passes the hit share to Blend;
 * the gradient calls Blend directly for every pixel. Order matters, since each call is laid over
 * the earlier ones, and ToSprite copies the result to bytes at the end. The two point functions
 * stand apart and only prepare vertices, for example for FillPolygon.
 */
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kGrid = 4;  // samples per pixel side
constexpr int kMaxSide = 4096;
}  // namespace

PixelCanvas::PixelCanvas(int width, int height)
    : w_(std::clamp(width, 1, kMaxSide)),
      h_(std::clamp(height, 1, kMaxSide)),
      px_(static_cast<size_t>(w_) * h_ * 4, 0.0f) {}

// Lays c over the pixel with straight alpha, so the mixed colour is divided by the new alpha:
// half-covered red on an empty pixel gives alpha 0.5 with red still 1, not 0.5. There is no range
// check; callers must pass a pixel on the canvas.
void PixelCanvas::Blend(int x, int y, Color c, float coverage) {
    const float a = Clamp01(c.a) * Clamp01(coverage);
    if (a <= 0.0f) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    const float da = p[3];
    const float oa = a + da * (1.0f - a);
    if (oa <= 0.0f) return;
    p[0] = (c.r * a + p[0] * da * (1.0f - a)) / oa;
    p[1] = (c.g * a + p[1] * da * (1.0f - a)) / oa;
    p[2] = (c.b * a + p[2] * da * (1.0f - a)) / oa;
    p[3] = oa;
}

void PixelCanvas::Fill(const std::function<bool(float, float)>& inside, Color c, float x0,
                       float y0, float x1, float y1) {
    // Cutting the box to the canvas is what keeps Blend in range. The box must enclose the shape,
    // as samples outside its pixels are not tested.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    constexpr float step = 1.0f / kGrid;
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx)
                    hits += inside(x + (sx + 0.5f) * step, y + (sy + 0.5f) * step) ? 1 : 0;
            // A rectangle that starts at x 0.5 covers the samples at 0.625 and 0.875 of pixel 0,
            // thus 8 of 16, and blends with coverage 0.5.
            if (hits) Blend(x, y, c, static_cast<float>(hits) / (kGrid * kGrid));
        }
}

void PixelCanvas::FillRect(float x, float y, float w, float h, Color c) {
    Fill([&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; }, c, x,
         y, x + w, y + h);
}

void PixelCanvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    Fill(
        [&](float px, float py) {
            if (px < x || px >= x + w || py < y || py >= y + h) return false;
            // Distance to the inner rectangle whose corners are the circles' centres.
            const float dx = std::max({x + r - px, 0.0f, px - (x + w - r)});
            const float dy = std::max({y + r - py, 0.0f, py - (y + h - r)});
            return dx * dx + dy * dy <= r * r;
        },
        c, x, y, x + w, y + h);
}

void PixelCanvas::FillCircle(Vec2 o, float radius, Color c) {
    Fill([&](float px, float py) {
        const float dx = px - o.x, dy = py - o.y;
        return dx * dx + dy * dy <= radius * radius;
    },
         c, o.x - radius, o.y - radius, o.x + radius, o.y + radius);
}

void PixelCanvas::FillRing(Vec2 o, float outer, float inner, Color c) {
    Fill([&](float px, float py) {
        const float d = (px - o.x) * (px - o.x) + (py - o.y) * (py - o.y);
        return d <= outer * outer && d >= inner * inner;
    },
         c, o.x - outer, o.y - outer, o.x + outer, o.y + outer);
}

void PixelCanvas::FillPolygon(std::span<const Vec2> pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Fill(
        [&](float px, float py) {
            bool in = false;
            // j trails i and starts at the last point, so the closing edge is included.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vec2 a = pts[i], b = pts[j];
                // Counts edges crossed by a ray toward larger x; an odd count is inside. The first
                // test leaves out level edges, so b.y - a.y is not 0 in the division.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
            return in;
        },
        c, x0, y0, x1, y1);
}

void PixelCanvas::FillVerticalGradient(Color top, Color bottom) {
    for (int y = 0; y < h_; ++y) {
        const float t = h_ > 1 ? static_cast<float>(y) / static_cast<float>(h_ - 1) : 0.0f;
        const Color c = Lerp(top, bottom, t);
        for (int x = 0; x < w_; ++x) Blend(x, y, c, 1.0f);
    }
}

Color PixelCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<const Sprite> PixelCanvas::ToSprite() const {
    auto s = std::make_shared<Sprite>();
    s->width = w_;
    s->height = h_;
    // The sprite gets its own bytes, so painting further does not change it.
    s->pixels.resize(px_.size());
    for (size_t i = 0; i < px_.size(); ++i)
        s->pixels[i] = static_cast<uint8_t>(std::lround(Clamp01(px_[i]) * 255.0f));
    return s;
}

std::vector<Vec2> RotatePoints(std::span<const Vec2> points, Vec2 o, float degrees) {
    // y runs down, so a turn that looks counter-clockwise is a negative angle in these axes.
    const float r = -degrees * 3.14159265358979f / 180.0f;
    // With 90 degrees cs is 0 and sn is -1: the point (1, 0) about the origin goes to (0, -1),
    // which is up on screen.
    const float cs = std::cos(r), sn = std::sin(r);
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec2& p : points) {
        const float dx = p.x - o.x, dy = p.y - o.y;
        out.push_back({o.x + dx * cs - dy * sn, o.y + dx * sn + dy * cs});
    }
    return out;
}

std::vector<Vec2> ScalePoints(std::span<const Vec2> points, Vec2 o, float scale) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    // Factor 0.5 about (2, 4) moves (10, 4) to (6, 4).
    for (const Vec2& p : points) out.push_back({o.x + (p.x - o.x) * scale, o.y + (p.y - o.y) * scale});
    return out;
}

}  // namespace eng
