/*
 * Times two short effects with per-frame fields: a burst that waits out its busy time and returns
 * to its pool, and a lane image that eases to a height and may ease back. FreeLater and Dip only
 * set the state; Update and LateUpdate carry it out.
 */
#include "play/notes/touch_effect.h"

#include "engine/base/math.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"

namespace {
constexpr float kDipSeconds = 0.1f;
}  // namespace

void TouchEffect::SetColorId(int lane) {
    if (lane >= 0 && lane < static_cast<int>(colorLane.size())) startColor = colorLane[lane];
}

void TouchEffect::FreeLater(ObjectPool& pool, eng::Component& poolOwner) {
    pool_ = &pool;
    poolOwner_ = poolOwner.Self();
    busyFor_ = kTouchEffectSeconds;
}

void TouchEffect::Update() {
    if (!pool_) return;
    busyFor_ -= eng::Time::deltaTime();
    if (busyFor_ > 0.0f) return;
    eng::Component* owner = poolOwner_.Get();
    if (!owner) {
        pool_ = nullptr;  // the pool went with its owner
        return;
    }
    // While the owner is inactive the burst is kept, and this is tried again at each update.
    if (!owner->isActiveAndEnabled()) return;
    pool_->ReleaseSetActive(&gameObject(), false);
    pool_ = nullptr;
}

void LaneTouchEffect::Dip(float y, bool thenBack) {
    dipFrom_ = transform().localPosition().y;
    dipTo_ = y;
    dipAge_ = 0.0f;
    dipping_ = true;
    dipBack_ = thenBack;
    dipFresh_ = true;
}

void LaneTouchEffect::LateUpdate() {
    if (!dipping_) return;
    dipAge_ += dipFresh_ ? 0.0f : eng::Time::deltaTime();
    dipFresh_ = false;
    const float t = dipAge_ >= kDipSeconds ? 1.0f : dipAge_ / kDipSeconds;
    eng::Vec3 p = transform().localPosition();
    p.y = t >= 1.0f ? dipTo_ : eng::Lerp(dipFrom_, dipTo_, eng::Evaluate(eng::kDefaultEase, t));
    transform().SetLocalPosition(p);
    if (t < 1.0f) return;
    dipping_ = false;
    // The way back is a second dip with no return of its own, so the pair ends after two legs.
    if (dipBack_) Dip(0.0f, false);
}
