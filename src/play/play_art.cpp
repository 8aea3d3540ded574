#include "play/play_art.h"

#include <vector>

#include "engine/render/shapes.h"

namespace {

using eng::Color;
using eng::PixelCanvas;
using eng::Vec2;

constexpr int kTile = 128;
constexpr Vec2 kCentre{kTile / 2.0f, kTile / 2.0f};

Color Scaled(Color c, float k, float a = 1.0f) { return {c.r * k, c.g * k, c.b * k, a}; }
Color Mixed(Color c, Color d, float t) {
    return {eng::Lerp(c.r, d.r, t), eng::Lerp(c.g, d.g, t), eng::Lerp(c.b, d.b, t), 1.0f};
}
constexpr Color kWhite{1, 1, 1, 1};

// The chevron and its stem, pointing up; turned for the other lanes.
const std::vector<Vec2>& ChevronUp() {
    static const std::vector<Vec2> p = {{64, 20}, {106, 62}, {106, 84}, {64, 44}, {22, 84}, {22, 62}};
    return p;
}
const std::vector<Vec2>& StemUp() {
    static const std::vector<Vec2> p = {{55, 42}, {73, 42}, {73, 106}, {55, 106}};
    return p;
}

// Up is 0°; the lanes left, down, up, right turn it by 90°, 180°, 0°, -90°.
float LaneTurn(int lane) {
    static const float turns[] = {90.0f, 180.0f, 0.0f, -90.0f};
    return turns[lane];
}

void Arrow(PixelCanvas& c, int lane, Color color, float scale = 1.0f, Vec2 offset = {0, 0}) {
    for (const auto* shape : {&ChevronUp(), &StemUp()}) {
        auto pts = eng::RotatePoints(eng::ScalePoints(*shape, kCentre, scale), kCentre, LaneTurn(lane));
        for (Vec2& p : pts) p = p + offset;
        c.FillPolygon(pts, color);
    }
}

PlayArt::SpritePtr NoteHead(int lane, float brightness) {
    const Color lc = Scaled(PlayArt::LaneColor(lane), brightness);
    PixelCanvas c(kTile, kTile);
    c.FillRoundedRect(6, 8, 116, 116, 30, {0, 0, 0, 0.35f});     // a soft shadow below
    c.FillRoundedRect(6, 4, 116, 116, 30, Scaled(lc, 0.45f));    // rim
    c.FillRoundedRect(12, 10, 104, 104, 25, lc);                 // face
    c.FillRoundedRect(18, 14, 92, 42, 20, {1, 1, 1, 0.22f});     // gloss
    Arrow(c, lane, {0, 0, 0, 0.30f}, 0.78f, {0, 4});              // the chevron's shadow
    Arrow(c, lane, Mixed(kWhite, lc, 0.08f), 0.78f);
    return c.ToSprite();
}

PlayArt::SpritePtr Receptor(int lane) {
    const Color lc = PlayArt::LaneColor(lane);
    PixelCanvas c(kTile, kTile);
    Color rim = Mixed(lc, kWhite, 0.25f);
    rim.a = 0.85f;
    c.FillRoundedRect(6, 6, 116, 116, 30, rim);
    c.FillRoundedRect(12, 12, 104, 104, 25, {0.06f, 0.06f, 0.12f, 0.9f});
    c.FillRoundedRect(16, 16, 96, 96, 22, Scaled(lc, 0.4f, 0.5f));
    Color edge = Mixed(lc, kWhite, 0.55f);
    edge.a = 0.8f;
    Arrow(c, lane, edge, 0.78f);
    Arrow(c, lane, {0.06f, 0.06f, 0.12f, 0.92f}, 0.58f);
    return c.ToSprite();
}

// A long note's body: a bar across, bright in the middle, drawn stretched along its length.
PlayArt::SpritePtr Body(int lane) {
    const Color lc = PlayArt::LaneColor(lane);
    PixelCanvas c(32, 4);
    c.FillRect(0, 0, 32, 4, Scaled(lc, 0.45f, 0.9f));
    c.FillRect(4, 0, 24, 4, Scaled(lc, 1.0f, 0.9f));
    c.FillRect(12, 0, 8, 4, Mixed(lc, kWhite, 0.45f));
    return c.ToSprite();
}

// The end cap: the body's bar rounded off. Drawn mirrored on the note, so it is made upside
// down: flat at the top, round at the bottom.
PlayArt::SpritePtr End(int lane) {
    const Color lc = PlayArt::LaneColor(lane);
    PixelCanvas c(32, 16);
    auto roundBottom = [&](float inset, Color col) {
        c.FillRoundedRect(inset, -16, 32 - 2 * inset, 32 - inset, 16 - inset, col);
    };
    roundBottom(0, Scaled(lc, 0.45f, 0.9f));
    roundBottom(4, Scaled(lc, 1.0f, 0.9f));
    c.FillRect(12, 0, 8, 10, Mixed(lc, kWhite, 0.45f));
    return c.ToSprite();
}

PlayArt::SpritePtr Glow() {
    PixelCanvas c(kTile, kTile);
    for (int i = 0; i < 12; ++i) {
        const float r = 64.0f - i * 4.5f;
        c.FillCircle(kCentre, r, {1, 1, 1, 0.06f + i * 0.015f});
    }
    return c.ToSprite();
}

// Frame i of a tap's burst: the glow under a ring that opens and fades.
PlayArt::SpritePtr Burst(int i) {
    PixelCanvas c(kTile, kTile);
    for (int k = 0; k < 12; ++k) c.FillCircle(kCentre, 64.0f - k * 4.5f, {1, 1, 1, 0.06f + k * 0.015f});
    const float r = 22.0f + 12.0f * static_cast<float>(i);
    c.FillRing(kCentre, r, r - 5.0f, {1, 1, 1, 0.95f - 0.2f * static_cast<float>(i)});
    return c.ToSprite();
}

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

PlayArt::SpritePtr Pixel() {
    PixelCanvas c(1, 1);
    c.FillRect(0, 0, 1, 1, kWhite);
    return c.ToSprite();
}

PlayArt::SpritePtr BarFrame() {
    PixelCanvas c(128, 24);
    c.FillRoundedRect(0, 0, 128, 24, 12, {0, 0, 0, 0.75f});
    c.FillRoundedRect(2, 2, 124, 20, 10, {0.22f, 0.22f, 0.3f, 1});
    return c.ToSprite();
}

}  // namespace

eng::Color PlayArt::LaneColor(int lane) {
    static const eng::Color colors[] = {
        {0.78f, 0.32f, 0.92f, 1},  // left: purple
        {0.10f, 0.80f, 0.98f, 1},  // down: cyan
        {0.22f, 0.88f, 0.38f, 1},  // up: green
        {0.98f, 0.28f, 0.36f, 1},  // right: red
    };
    return lane >= 0 && lane < kLanes ? colors[lane] : eng::Color{1, 1, 1, 1};
}

const PlayArt& PlayArt::Get() {
    static const PlayArt art = [] {
        PlayArt a;
        for (int lane = 0; lane < kLanes; ++lane) {
            a.noteHead[lane] = NoteHead(lane, 1.0f);
            a.noteHeadOpponent[lane] = NoteHead(lane, 0.8f);
            a.noteBody[lane] = Body(lane);
            a.noteEnd[lane] = End(lane);
            a.receptor[lane] = Receptor(lane);
        }
        a.laneGlow = Glow();
        for (int i = 0; i < static_cast<int>(a.laneBurst.size()); ++i) a.laneBurst[static_cast<size_t>(i)] = Burst(i);
        a.laneStrip = Strip();
        a.white = Pixel();
        a.backdrop = Backdrop();
        a.barFrame = BarFrame();
        return a;
    }();
    return art;
}
