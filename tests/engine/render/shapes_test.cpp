// Pictures from shapes: coverage at edges, the polygon rule, blending, turning points.
#include "engine/render/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using eng::Color;
using eng::PixelCanvas;
using eng::Vec2;

namespace {

// Adds up alpha over the canvas. For a shape in opaque paint on an empty canvas this is its area
// in pixels, with edge pixels counted by the share covered.
float Coverage(const PixelCanvas& c) {
    float sum = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) sum += c.Pixel(x, y).a;
    return sum;
}

TEST(Shapes, EdgesAreCoveredByTheShareOfThePixelInside) {
    PixelCanvas c(8, 8);
    // Spans x 2 to 5.5 and two rows: three full columns and half of column 5, so 3.5 * 2 = 7 in
    // total.
    c.FillRect(2, 2, 3.5f, 2, {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(c.Pixel(2, 2).a, 1.0f);
    EXPECT_FLOAT_EQ(c.Pixel(4, 3).a, 1.0f);
    EXPECT_FLOAT_EQ(c.Pixel(5, 3).a, 0.5f);  // half of this column is inside
    EXPECT_FLOAT_EQ(c.Pixel(1, 2).a, 0.0f);
    EXPECT_FLOAT_EQ(c.Pixel(2, 4).a, 0.0f);
    // Reading outside the canvas gives transparent black instead of failing.
    EXPECT_EQ(c.Pixel(-1, 0), (Color{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(Coverage(c), 7.0f);
}

TEST(Shapes, AreasOfCirclesRingsPolygonsAndRoundedBoxesAreAboutRight) {
    // The lambdas capture nothing, so they convert to plain function pointers. Expected areas come
    // from geometry: the ring is pi * (400 - 100), and the rounded box loses (4 - pi) * 100 at its
    // corners, leaving about 2314 of 2400.
    struct Case {
        const char* what;
        void (*draw)(PixelCanvas&);
        float area;
    } cases[] = {
        {"circle", [](PixelCanvas& c) { c.FillCircle({32, 32}, 20, {1, 1, 1, 1}); },
         3.14159265f * 400},
        {"ring", [](PixelCanvas& c) { c.FillRing({32, 32}, 20, 10, {1, 1, 1, 1}); },
         3.14159265f * 300},
        {"triangle", [](PixelCanvas& c) {
             const Vec2 t[] = {{4, 4}, {60, 4}, {4, 60}};
             c.FillPolygon(t, {1, 1, 1, 1});
         },
         56 * 56 / 2.0f},
        {"rounded box", [](PixelCanvas& c) { c.FillRoundedRect(2, 2, 60, 40, 10, {1, 1, 1, 1}); },
         60 * 40 - (4 - 3.14159265f) * 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PixelCanvas c(64, 64);
        k.draw(c);
        // One per cent of the area is allowed, since curved edges are only approximated by pixel
        // coverage.
        EXPECT_NEAR(Coverage(c), k.area, k.area * 0.01f);
    }
}

TEST(Shapes, AConcavePolygonLeavesItsNotchEmpty) {
    // A "V" band: the notch between its arms stays clear.
    const Vec2 v[] = {{0, 0}, {8, 0}, {16, 12}, {24, 0}, {32, 0}, {16, 30}};
    PixelCanvas c(32, 32);
    c.FillPolygon(v, {1, 1, 1, 1});
    // The notch reaches down to y 12 at x 16, so row 2 lies inside it while row 24, below its tip,
    // is filled.
    EXPECT_FLOAT_EQ(c.Pixel(16, 2).a, 0.0f);
    EXPECT_FLOAT_EQ(c.Pixel(3, 1).a, 1.0f);
    EXPECT_FLOAT_EQ(c.Pixel(16, 24).a, 1.0f);
}

TEST(Shapes, PaintBlendsOverWhatIsThere) {
    PixelCanvas c(1, 1);
    c.FillRect(0, 0, 1, 1, {0, 0, 1, 1});
    // A quarter of red over opaque blue: red 0.25, blue 0.75, and alpha stays 1.
    c.FillRect(0, 0, 1, 1, {1, 0, 0, 0.25f});
    const Color p = c.Pixel(0, 0);
    EXPECT_FLOAT_EQ(p.a, 1.0f);
    EXPECT_NEAR(p.r, 0.25f, 1e-6f);
    EXPECT_NEAR(p.b, 0.75f, 1e-6f);
    // Over nothing, a colour keeps its own value and alpha.
    PixelCanvas d(1, 1);
    d.FillRect(0, 0, 1, 1, {0.2f, 0.4f, 0.6f, 0.5f});
    EXPECT_NEAR(d.Pixel(0, 0).g, 0.4f, 1e-6f);
    EXPECT_NEAR(d.Pixel(0, 0).a, 0.5f, 1e-6f);
    auto sprite = d.ToSprite();
    // Each channel is scaled by 255 and rounded, so 0.5 becomes 127.5 and then 128. The colours
    // are not multiplied by alpha: red stays 51.
    EXPECT_EQ(sprite->pixels, (std::vector<uint8_t>{51, 102, 153, 128}));
}

TEST(Shapes, TurningByAQuarterLooksCounterClockwiseOnScreen) {
    const Vec2 right[] = {{10, 0}};
    const auto up = eng::RotatePoints(right, {0, 0}, 90);  // y runs down: up is negative y
    EXPECT_NEAR(up[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(up[0].y, -10.0f, 1e-5f);
    // Distances from the centre are doubled: 2 + (10 - 2) * 2 = 18.
    const auto bigger = eng::ScalePoints(right, {2, 0}, 2);
    EXPECT_FLOAT_EQ(bigger[0].x, 18.0f);
}

TEST(Shapes, AGradientRunsFromTopToBottom) {
    PixelCanvas c(2, 3);
    // The end colours fall exactly on the first and last rows, so with three rows the middle one
    // is an even mix.
    c.FillVerticalGradient({1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_FLOAT_EQ(c.Pixel(0, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(c.Pixel(1, 1).r, 0.5f);
    EXPECT_FLOAT_EQ(c.Pixel(1, 2).b, 1.0f);
}

}  // namespace
