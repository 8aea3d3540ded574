/*
 * Moves stage layers and objects while nobody plays on them, in two ways. ParallaxBackground and
 * the two swinging components compute a position in each frame's update, while ShakeRandom and
 * RotationLoop hand a looping tween to the engine in Start and do no work per frame. The template
 * readers at the end fill the fields, which must be set before Start or OnEnable uses them.
 */
#include "play/stage/stage_motion.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/template/template.h"
#include "engine/time/time.h"
#include "engine/tween/rotation_tweens.h"
#include "engine/tween/tween.h"

// ---- ParallaxBackground ----

bool ParallaxBackground::FindTarget() {
    if (target_) return true;
    eng::GameObject* bg = Background();
    if (!bg) return false;
    target_ = bg->Self();
    // The baseline is taken at the moment the background is found, so a background that turns up
    // late does not make the layer jump by its whole position.
    lastTargetPosition_ = bg->transform().position();
    return true;
}

void ParallaxBackground::Start() { FindTarget(); }

// The layer moves by its share of the background's movement in the same frame, at once: a tween
// of one frame's length would always lag a frame behind.
void ParallaxBackground::LateUpdate() {
    if (!FindTarget() || !Background()) return;
    const eng::Vec3 now = target_.Get()->transform().position();
    const eng::Vec3 delta = now - lastTargetPosition_;
    // Stored each time the layer moves, so the next delta covers just the movement since. With a
    // multiplier of 0.5, a background that moves by 2 takes the layer along by 1.
    lastTargetPosition_ = now;
    eng::Transform& t = transform();
    t.SetPosition(t.position() + delta * parallaxEffectMultiplier);
}

// ---- ShakeRandom ----

void ShakeRandom::Start() {
    // Drawn once, so an object waits equally long before each of its shakes, while objects with
    // their own draws fall out of step with each other.
    interval_ = eng::GlobalRandom().Range(minTime, maxTime);
    eng::RotationShake shake{.duration = timeShake, .strength = strengthRotate, .vibrato = 10,
                             .randomness = 90, .fadeOut = true};
    // The wait is prepended inside the sequence and so repeats with it: a 4 s wait and a 1 s shake
    // make a 5 s loop, and 1000 loops last 5000 s. The sequence is made for this component, which
    // is how OnDestroy finds it to kill.
    eng::Tweens::NewSequence(this)
        .Append(eng::RotationTweens::ShakeRotation(transform(), shake))
        .PrependInterval(interval_)
        .SetLoops(1000);
}

void ShakeRandom::OnDestroy() { eng::Tweens::KillTweensOf(this); }

// ---- MovingLoop and MovingLopUI ----

void MovingLoop::OnEnable() {
    eng::Random& random = eng::GlobalRandom();
    const float r = random.Value();
    // Dividing by speed turns the draw into seconds, and SwingX multiplies it back: a draw of 0.5
    // at speed 2 gives a phase of 0.25 s, which shifts the angle by 0.5 radians.
    phase_ = speed != 0.0f ? r / speed : 0.0f;
    if (!(random.Value() > 0.5f)) speed = -speed;
}

bool MovingLoop::SwingX(float* x) const {
    if (speed == 0.0f || !std::isfinite(speed) || !std::isfinite(phase_)) return false;
    *x = range * std::cos((eng::Time::time() + phase_) * speed);
    // Finite inputs can still overflow in the product or the range, so the result is checked too;
    // callers must ignore x when this is false.
    return std::isfinite(*x);
}

void MovingLoop::Update() {
    float x = 0.0f;
    if (!SwingX(&x)) return;
    // Only x is replaced, and by an absolute value: the swing is centred on 0, not on where the
    // object was placed.
    eng::Vec3 p = transform().position();
    p.x = x;
    transform().SetPosition(p);
}

void MovingLopUI::OnEnable() {
    // The base call draws the phase and the sign of the speed; without it the UI swing would start
    // unshifted.
    MovingLoop::OnEnable();
    eng::RectTransform* rect = gameObject().GetComponent<eng::RectTransform>();
    rect_ = rect ? rect->Self<eng::RectTransform>() : eng::Ref<eng::RectTransform>();
}

void MovingLopUI::Update() {
    eng::RectTransform* rect = rect_.Get();
    float x = 0.0f;
    if (!rect || !SwingX(&x)) return;
    rect->anchoredPosition.x = x;
}

// ---- RotationLoop ----

void RotationLoop::Start() {
    // Linear easing keeps the turn even across the restarts, and a full 360 degrees ends where it
    // began, so no jump shows. At 10 s a turn, 10000 loops last about 27 hours.
    eng::RotationTweens::RotateLocalBy(transform(), {0, 0, 360}, timePerLoop)
        .SetEase(eng::Ease::Linear)
        .SetLoops(10000, eng::LoopType::Restart);
}

// ---- Template readers ----

void RegisterStageMotionComponents() {
    using nlohmann::json;
    using eng::TemplateContext;
    eng::RegisterComponent("ParallaxBackground", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        auto* c = g.AddComponent<ParallaxBackground>();
        return ctx.Float(f, "parallaxEffectMultiplier", &c->parallaxEffectMultiplier);
    });
    eng::RegisterComponent("ShakeRandom", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        auto* c = g.AddComponent<ShakeRandom>();
        if (!ctx.Float(f, "minTime", &c->minTime) || !ctx.Float(f, "maxTime", &c->maxTime) ||
            !ctx.Float(f, "timeShake", &c->timeShake) || !ctx.Vector3(f, "strengthRotate", &c->strengthRotate))
            return false;
        if (c->minTime < 0.0f || c->maxTime < 0.0f || c->timeShake < 0.0f)
            return ctx.Fail("\"minTime\", \"maxTime\" and \"timeShake\" must not be negative");
        return true;
    });
    // Shared by both swinging components through their base class. The readers capture it by value
    // since they outlive this function.
    auto moving = [](MovingLoop* c, const json& f, TemplateContext& ctx) {
        return ctx.Float(f, "range", &c->range) && ctx.Float(f, "speed", &c->speed);
    };
    eng::RegisterComponent("MovingLoop", [moving](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        return moving(g.AddComponent<MovingLoop>(), f, ctx);
    });
    eng::RegisterComponent("MovingLopUI", [moving](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        return moving(g.AddComponent<MovingLopUI>(), f, ctx);
    });
    eng::RegisterComponent("RotationLoop", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        auto* c = g.AddComponent<RotationLoop>();
        if (!ctx.Float(f, "timePerLoop", &c->timePerLoop)) return false;
        if (c->timePerLoop < 0.0f) return ctx.Fail("\"timePerLoop\" must not be negative");
        return true;
    });
}
