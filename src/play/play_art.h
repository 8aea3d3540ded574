#pragma once
// The play screen's own pictures, drawn from shapes once per run: note heads by lane (a tile
// with a chevron), long-note bodies and end caps, the receptors of the tap area, the lane glow
// and strip, the judge line, the stage backdrop and the health bar's parts.
#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/image.h"

struct PlayArt {
    using SpritePtr = std::shared_ptr<const eng::Sprite>;
    static constexpr int kLanes = 4;

    // Lanes left, down, up, right.
    static eng::Color LaneColor(int lane);

    std::array<SpritePtr, kLanes> noteHead;
    std::array<SpritePtr, kLanes> noteHeadOpponent;  // the same, a little dimmer
    std::array<SpritePtr, kLanes> noteBody;
    std::array<SpritePtr, kLanes> noteEnd;
    std::array<SpritePtr, kLanes> receptor;
    SpritePtr laneGlow;   // white, tinted by the lane colour
    std::array<SpritePtr, 4> laneBurst;  // the glow with a ring opening, frame by frame
    SpritePtr laneStrip;  // white, tinted
    SpritePtr white;      // one white pixel: lines and bars
    SpritePtr backdrop;
    SpritePtr barFrame;   // the health bar's rounded frame

    // Made on first use and kept for the run.
    static const PlayArt& Get();
};
