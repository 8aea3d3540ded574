/*
 * Draws pictures for the play screen in code, one function each, and gathers them in a single
 * shared PlayArt. The first call to Get runs the lambda; later calls return the same object.
 */
#include "play/play_art.h"


#include "engine/render/shapes.h"

namespace {

using eng::Color;
using eng::PixelCanvas;

PlayArt::SpritePtr Strip() {
    PixelCanvas c(16, 4);
    c.FillRect(0, 0, 16, 4, {1, 1, 1, 0.55f});
    c.FillRect(1, 0, 14, 4, {1, 1, 1, 0.8f});
    c.FillRect(3, 0, 10, 4, {1, 1, 1, 1});
    return c.ToSprite();
}

PlayArt::SpritePtr Backdrop() {
    PixelCanvas c(64, 256);
    c.FillVerticalGradient({0.10f, 0.06f, 0.22f, 1}, {0.03f, 0.03f, 0.08f, 1});
    // A low glow where the stage floor would be.
    for (int i = 0; i < 10; ++i) c.FillCircle({32, 250}, 70.0f - i * 6, {0.35f, 0.2f, 0.6f, 0.04f});
    return c.ToSprite();
}

PlayArt::SpritePtr BarFrame() {
    PixelCanvas c(128, 24);
    c.FillRoundedRect(0, 0, 128, 24, 12, {0, 0, 0, 0.75f});
    // Inset by 2 pixels on each side with the radius cut from 12 to 10, so the dark rim keeps an
    // even width round the corners.
    c.FillRoundedRect(2, 2, 124, 20, 10, {0.22f, 0.22f, 0.3f, 1});
    return c.ToSprite();
}

}  // namespace

const PlayArt& PlayArt::Get() {
    static const PlayArt art = [] {
        PlayArt a;
        a.laneStrip = Strip();
        a.backdrop = Backdrop();
        a.barFrame = BarFrame();
        return a;
    }();
    return art;
}
