/*
 * Builds tweens that add a changing offset to a local rotation. Make fills in the parts common to
 * both kinds, the factory adds its own settings and registers the tween, and from then on the
 * tween pass drives it through OnStart and Apply. Both kinds compute a total offset from the start
 * and leave it to SetOffset to swap it for the previous one.
 */
#include "engine/tween/rotation_tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/base/random.h"

namespace eng {

namespace {

// Adds an offset to the local rotation, replacing the one it added before.
class RelativeRotation : public detail::TweenCore {
public:
    Transform* transform = nullptr;

protected:
    void OnStart() override { applied_ = {0, 0, 0}; }
    void SetOffset(Vec3 offset) {
        // At 30 degrees with 10 applied, a new offset of 15 gives 35. If other code turned the
        // object by 5 in between, that 5 stays in the result.
        transform->SetLocalEulerAngles(transform->localEulerAngles() - applied_ + offset);
        applied_ = offset;
    }

private:
    Vec3 applied_{0, 0, 0};
};

class TurnBy final : public RelativeRotation {
public:
    Vec3 degrees{0, 0, 0};

protected:
    void Apply(float eased) override { SetOffset(degrees * eased); }
};

class Shake final : public RelativeRotation {
public:
    RotationShake settings;

protected:
    // Runs once, when the tween first starts, so a looping shake repeats the same swings in each
    // loop.
    void OnStart() override {
        RelativeRotation::OnStart();
        // Swing points, evenly spaced in time; the last is the start rotation itself.
        const int swings = std::max(1, static_cast<int>(std::lround(settings.vibrato * settings.duration)));
        Random random(settings.seed != 0 ? settings.seed : GlobalRandom().NextUInt());
        // Spread 0 fixes the random factor at 1, the default 90 draws it from 0 to 1, and 180
        // draws it from -1 to 1.
        const float spread = std::clamp(settings.randomness, 0.0f, 180.0f) / 180.0f;
        points_.assign(1, Vec3{0, 0, 0});
        for (int i = 0; i < swings; ++i) {
            // With 10 swings the first has full strength, the sixth half and the last a tenth.
            const float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / swings : 1.0f;
            const float side = (i % 2 == 0) ? 1.0f : -1.0f;
            auto axis = [&](float strength) {
                // A larger randomness shortens swings and may turn one to the other side.
                const float r = random.Range(1.0f - 2.0f * spread, 1.0f);
                return strength * side * r * fade;
            };
            // Braces evaluate their elements left to right, so the draws go x, y, z and a nonzero
            // seed gives the same swings each time. An axis of zero strength still uses up a draw.
            points_.push_back({axis(settings.strength.x), axis(settings.strength.y), axis(settings.strength.z)});
        }
        points_.push_back({0, 0, 0});
    }
    void Apply(float eased) override {
        if (points_.size() < 2) return;
        const float segments = static_cast<float>(points_.size() - 1);
        const float at = std::clamp(eased, 0.0f, 1.0f) * segments;
        // At progress 1 the position equals the segment count, so the index is held at the last
        // pair and f becomes 1. With 12 points, progress 0.5 gives 5.5, halfway between points 5
        // and 6.
        const size_t i = std::min(static_cast<size_t>(at), points_.size() - 2);
        const float f = at - static_cast<float>(i);
        SetOffset(Lerp(points_[i], points_[i + 1], f));
    }

private:
    std::vector<Vec3> points_;
};

template <class T>
std::shared_ptr<T> Make(Transform& t, float duration) {
    auto core = std::make_shared<T>();
    core->transform = &t;
    core->target = TweenTarget(t);
    core->duration = std::max(0.0f, duration);
    // Linear replaces the usual default ease; for a shake this keeps the swing points evenly
    // spaced in time.
    core->ease = Ease::Linear;
    return core;
}

}  // namespace

TweenHandle RotationTweens::ShakeRotation(Transform& t, const RotationShake& shake) {
    auto core = Make<Shake>(t, shake.duration);
    core->settings = shake;
    detail::Register(core);
    return TweenHandle(core);
}

TweenHandle RotationTweens::RotateLocalBy(Transform& t, Vec3 degrees, float duration) {
    auto core = Make<TurnBy>(t, duration);
    core->degrees = degrees;
    detail::Register(core);
    return TweenHandle(core);
}

}  // namespace eng
