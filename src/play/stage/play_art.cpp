#include "play/stage/play_art.h"


#include "engine/render/shapes.h"

namespace {

using eng::Color;
using eng::PixelCanvas;

PlayArt::SpritePtr Strip() {
    // Clear at the top, where the notes come in over the stage, full by the judge line; the
    // sides soften so that neighbouring lanes meet without a seam.
    constexpr int kW = 16, kH = 64;
    PixelCanvas c(kW, kH);
    for (int y = 0; y < kH; ++y) {
        const float t = static_cast<float>(y) / (kH - 1);
        const float a = t * t;
        for (int x = 0; x < kW; ++x) {
            const float edge = x == 0 || x == kW - 1 ? 0.6f : 1.0f;
            c.FillRect(x, y, 1, 1, {1, 1, 1, a * edge});
        }
    }
    return c.ToSprite();
}

PlayArt::SpritePtr Backdrop() {
    PixelCanvas c(64, 256);
    c.FillVerticalGradient({0.10f, 0.06f, 0.22f, 1}, {0.03f, 0.03f, 0.08f, 1});
    // A low glow where the stage floor would be.
    for (int i = 0; i < 10; ++i) c.FillCircle({32, 250}, 70.0f - i * 6, {0.35f, 0.2f, 0.6f, 0.04f});
    return c.ToSprite();
}

}  // namespace

const PlayArt& PlayArt::Get() {
    static const PlayArt art = [] {
        PlayArt a;
        a.laneStrip = Strip();
        a.backdrop = Backdrop();
        return a;
    }();
    return art;
}
