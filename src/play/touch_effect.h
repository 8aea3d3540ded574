#pragma once
// The burst of a PERFECT touch, coloured after its lane, and the per-lane touch feedback under
// the judge line: a flash for a tap, a looping glow for a hold, each with a small dip. The
// particle and animation art come with the scene; their state is kept here until then.
#include <vector>

#include "engine/object/game_object.h"
#include "engine/ui/image_animate.h"
#include "engine/core/math.h"

class TouchEffect : public eng::Component {
public:
    std::vector<eng::Color> colorLane;  // one per lane
    eng::Color startColor;              // the particle's start colour
    int playCount = 0;                  // bursts started on this particle

    // A lane outside colorLane keeps the previous colour.
    void SetColorId(int lane);
    void Play() { ++playCount; }
};

// One lane's animated touch image under the judge line: a frame animation, once for a tap and
// looping for a hold.
class LaneTouchEffect : public eng::Component {
public:
    bool isLoop = false;
    bool playing = false;
    int playCount = 0;
    eng::Ref<eng::ImageAnimate> animate;

    void Play() {
        playing = true;
        ++playCount;
        if (eng::ImageAnimate* a = animate.Get()) {
            a->isLoop = isLoop;
            a->Play();
        }
    }
    void Stop() {
        playing = false;
        if (eng::ImageAnimate* a = animate.Get()) a->Stop();
    }
};
