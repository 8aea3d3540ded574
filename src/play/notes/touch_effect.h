#pragma once
// The burst of a PERFECT touch, coloured after its lane, and the per-lane touch feedback under
// the judge line: a flash for a tap, a looping glow for a hold, each with a small dip. The
// particle and animation art come with the scene; their state is kept here until then.
#include <vector>

#include "core/object_pool.h"
#include "engine/object/game_object.h"
#include "engine/ui/image_animate.h"
#include "engine/base/math.h"

// How long a burst keeps its particle busy.
inline constexpr float kTouchEffectSeconds = 1.0f;

class TouchEffect : public eng::Component {
public:
    std::vector<eng::Color> colorLane;  // one per lane
    eng::Color startColor;              // the particle's start colour
    int playCount = 0;                  // bursts started on this particle

    // A lane outside colorLane keeps the previous colour.
    void SetColorId(int lane);
    void Play() { ++playCount; }
    // Back to the pool after kTouchEffectSeconds of play time, as long as the owner of the
    // pool is still in play. A free burst waits inactive: a chart whose notes all hit at once
    // keeps as many ready, and the frames of play pass them by.
    // Plain state, not a routine, so a burst takes nothing from the heap.
    void FreeLater(ObjectPool& pool, eng::Component& poolOwner);
    void Update() override;

private:
    ObjectPool* pool_ = nullptr;
    eng::Ref<eng::Component> poolOwner_;
    float busyFor_ = 0.0f;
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

    // Moves the image to a local height over a tenth of a second, from wherever it is (a newer
    // dip replaces one still running); with thenBack it rises to 0 again after. Plain state, not
    // a tween, so the hits that start it take nothing from the heap.
    void Dip(float y, bool thenBack);
    bool dipping() const { return dipping_; }
    void LateUpdate() override;

private:
    float dipFrom_ = 0.0f, dipTo_ = 0.0f, dipAge_ = 0.0f;
    bool dipping_ = false, dipBack_ = false;
    bool dipFresh_ = false;  // started this frame: its first step is of no time
};
