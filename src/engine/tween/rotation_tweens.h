#pragma once
// Rotation tweens that add to an object's local rotation instead of setting it: each frame they
// take back what they added last and add their new offset, so a shake and an endless turn on
// the same object (or a rotation set by other code meanwhile) add up rather than fight.
//
//   eng::RotationTweens::ShakeRotation(tr, {.duration = 1, .strength = {0, 0, 70}});
//   eng::RotationTweens::RotateLocalBy(tr, {0, 0, 360}, 10).SetLoops(-1).SetEase(eng::Ease::Linear);
#include "engine/base/math.h"
#include "engine/tween/tween.h"

namespace eng {

struct RotationShake {
    float duration = 1;
    Vec3 strength{0, 0, 70};  // largest swing per axis, degrees
    int vibrato = 10;         // swings per second
    float randomness = 90;    // 0: every swing full and opposite the last; up to 180: more varied
    bool fadeOut = true;      // swings shrink to nothing by the end
    unsigned seed = 0;        // 0: from the engine's random source
};

struct RotationTweens {
    // Swings the local rotation about its start and ends exactly where it started.
    static TweenHandle ShakeRotation(Transform& t, const RotationShake& shake);
    // Turns the local rotation by `degrees` over the duration. A restarting loop starts the
    // turn over, which for a whole turn is seamless and keeps the angle from growing.
    static TweenHandle RotateLocalBy(Transform& t, Vec3 degrees, float duration);
};

}  // namespace eng
