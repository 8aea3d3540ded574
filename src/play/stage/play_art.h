#pragma once
// The play screen's own pictures besides the note theme's, drawn from shapes once per run: the
// lane strip and the backdrop behind the stage.
#include <memory>

#include "engine/base/math.h"
#include "engine/ui/image.h"

struct PlayArt {
    using SpritePtr = std::shared_ptr<const eng::Sprite>;

    SpritePtr laneStrip;  // white, tinted; clear at its top
    SpritePtr backdrop;

    // Made on first use and kept for the run.
    static const PlayArt& Get();
};
