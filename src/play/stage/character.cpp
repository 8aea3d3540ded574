/*
 * Drives a singer's animator and sprite from note events and beats, and works out its positions
 * for the camera and for placing it. A note number goes through SwapDirection to a trigger name in
 * the shared table, and the trigger is set only if the animator has that parameter. Start must see
 * the sprite before the first miss tints it, because the colour it stores is the one that later
 * notes and beats restore.
 */
#include "play/stage/character.h"

#include "catalogue/level_controller.h"
#include "core/common_utils.h"
#include "core/game_constants.h"
#include "engine/anim/animator_controller.h"

namespace {

// The parameter names, made once: a note event builds no string.
struct Names {
    std::string sing[8], longStart[8], longEnd[8], miss[8], longSpeed[8];
    Names() {
        for (int d = 0; d < 8; ++d) {
            const std::string n = std::to_string(d);
            sing[d] = "Sing" + n;
            longStart[d] = "SingLongStart" + n;
            longEnd[d] = "SingLongEnd" + n;
            miss[d] = "MissNote" + n;
            longSpeed[d] = "SingLongSpeed" + n;
        }
    }
};
const Names& N() {
    static const Names n;
    return n;
}

}  // namespace

// The mapping undoes itself when applied twice, so callers must apply it exactly once to a raw
// note number.
int Character::SwapDirection(int direction) {
    const LevelController* levels = LevelController::ins.Get();
    if (!levels || !levels->isSwapCharacter) return direction;
    switch (direction) {
        case 0: return 3;
        case 3: return 0;
        case 4: return 7;
        case 7: return 4;
        default: return direction;
    }
}

// Builds the name table now, so that the first note does not pay for it.
void Character::Awake() { N(); }

void Character::Start() {
    started_ = true;
    if (eng::SpriteRenderer* r = Renderer()) {
        // Sing, SingLongStart and Idle put this colour back after a miss; until it is read here
        // they restore white.
        baseColour_ = r->color;
        r->SetEnabled(GameConstants::ISSHOWCHAR > 0);
    }
}

eng::Animator* Character::Anim() const {
    if (eng::Animator* a = animator.Get()) return a;
    return gameObject().GetComponentInChildren<eng::Animator>(true);
}

// The object's own renderer wins over one below it. The find is kept in renderer_, which
// spriteRenderer() and GetCenterPosition read without calling this.
eng::SpriteRenderer* Character::Renderer() {
    if (eng::SpriteRenderer* r = renderer_.Get()) return r;
    eng::SpriteRenderer* r = gameObject().GetComponent<eng::SpriteRenderer>();
    if (!r) r = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
    if (r) renderer_ = r->Self<eng::SpriteRenderer>();
    return r;
}

void Character::SetColour(eng::Color c) {
    if (eng::SpriteRenderer* r = Renderer()) r->color = c;
}

// The fallback passes on the unmapped n, since the next call maps it again. With the sides
// swapped, 7 becomes 4; if the animator lacks that name, 7 & 3 = 3 is tried, which becomes 0. It
// recurses at most once, because n & 3 is never above 3, and a negative n sets nothing.
void Character::Trigger(const std::string (&names)[8], int n) {
    eng::Animator* a = Anim();
    const int d = SwapDirection(n);
    if (d >= 0 && d < 8 && CommonUtils::HasAnimatorParameter(names[d], a))
        a->SetTrigger(names[d]);
    else if (n > 3)
        Trigger(names, n & 3);
}

// Run before a new hold trigger is set, so that an earlier start or end still waiting in the
// animator cannot fire after it.
void Character::ResetAllLongTriggers() {
    eng::Animator* a = Anim();
    for (int k = 0; k < 8; ++k) {
        if (CommonUtils::HasAnimatorParameter(N().longStart[k], a)) a->ResetTrigger(N().longStart[k]);
        if (CommonUtils::HasAnimatorParameter(N().longEnd[k], a)) a->ResetTrigger(N().longEnd[k]);
    }
}

void Character::Sing(int n) {
    Trigger(N().sing, n);
    SetColour(baseColour_);
}

void Character::SingLongStart(int n) {
    ResetAllLongTriggers();
    Trigger(N().longStart, n);
    SetColour(baseColour_);
}

void Character::SingLongEnd(int n) {
    ResetAllLongTriggers();
    Trigger(N().longEnd, n);
}

// Unlike Trigger there is no fallback to the first four directions: without a matching parameter
// only the tint shows. The tint stays until the next Sing, SingLongStart or Idle.
void Character::MissNote(int n) {
    eng::Animator* a = Anim();
    const int d = SwapDirection(n);
    if (d >= 0 && d < 8 && CommonUtils::HasAnimatorParameter(N().miss[d], a)) a->SetTrigger(N().miss[d]);
    SetColour(colorChangeWhenMiss);
}

void Character::Idle(int bpm) {
    eng::Animator* a = Anim();
    if (CommonUtils::HasAnimatorParameter("Idle", a)) a->SetTrigger("Idle");
    SetIdleSpeed(bpm);
    SetColour(baseColour_);
}

// Called on every Idle, but the work is done only when the tempo differs from the last one
// handled.
void Character::SetIdleSpeed(int bpm) {
    const float tempo = static_cast<float>(bpm);
    // A tempo of 0 or below has no beat to match: the speeds stay as they are.
    if (tempo == lastTempo_ || tempo <= 0.0f) return;
    // Seconds per beat: 120 bpm gives 0.5, so a clip of 1 second at scale 1 gets speed 2 and fills
    // exactly one beat.
    const float beat = 60.0f / tempo;
    eng::Animator* a = Anim();
    const eng::AnimatorController* c = a ? a->controller().get() : nullptr;
    // A clip that is not found, or a missing controller, counts as length 0 and so gives speed 0.
    auto length = [c](const std::string& clip) {
        const int i = c ? c->FindClip(clip) : -1;
        return i >= 0 ? c->clips[i].length : 0.0f;
    };
    idleSpeed_ = length(idleClip) * idleSpeedScale / beat;
    if (CommonUtils::HasAnimatorParameter("IdleSpeed", a)) a->SetFloat("IdleSpeed", idleSpeed_);
    for (int i = 0; i < 8; ++i)
        if (i < static_cast<int>(singLongClip.size()) &&
            CommonUtils::HasAnimatorParameter(N().longSpeed[i], a))
            a->SetFloat(N().longSpeed[i], length(singLongClip[i]) / beat);
    lastTempo_ = tempo;
}

void Character::ChangeAnimator(std::shared_ptr<const eng::AnimatorController> controller) {
    if (eng::Animator* a = Anim()) a->SetController(std::move(controller));
}

eng::Vec3 Character::GetCenterPosition() const {
    const eng::Transform& t = transform();
    const eng::SpriteRenderer* r = renderer_.Get();
    if (!r) r = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
    if (!r) return t.position();
    // The scale keeps its sign, so the centre of a mirrored singer moves to the other side of its
    // pivot. With pivot y 0, height 4 and scale 1 the centre lies 2 above the pivot.
    const eng::Vec3 p = r->transform().position();
    const eng::Vec3 s = r->transform().lossyScale();
    // The box's centre sits (0.5 - pivot) of its size away from the pivot.
    return {p.x + (0.5f - r->pivot.x) * r->size.x * s.x, p.y + (0.5f - r->pivot.y) * r->size.y * s.y, p.z};
}

eng::Vec3 Character::GetLeftPosition() const {
    eng::Vec3 p = GetCenterPosition();
    p.x -= offsetShowCam;
    return p;
}

eng::Vec3 Character::GetRightPosition() const {
    eng::Vec3 p = GetCenterPosition();
    p.x += offsetShowCam;
    return p;
}

eng::Vec3 Character::GetBottomPosition() const {
    eng::Vec3 p = GetCenterPosition();
    const eng::SpriteRenderer* r = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
    // The absolute value keeps the bottom below the centre even when the scale is negative.
    if (r) p.y -= 0.5f * std::fabs(r->size.y * r->transform().lossyScale().y);
    return p;
}

eng::Vec3 Character::GetFootPosition() const {
    const eng::GameObject* foot = footTranform.Get();
    return foot ? foot->transform().position() : transform().position();
}

void Character::SetPosition(eng::Vec3 p) {
    // p is where the foot goes, not the origin. With the foot 1 below the origin, a target height
    // of 0 puts the origin at 1; without a foot object the offset is zero.
    const eng::Vec3 offset = GetFootPosition() - transform().position();
    transform().SetPosition(p - offset);
}

eng::Transform* Character::GetFocusTransform() const {
    eng::GameObject* focus = focusCameraTranform.Get();
    return focus ? &focus->transform() : nullptr;
}

int Character::GetSortingOrder() const {
    const eng::SpriteRenderer* r = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
    return r ? r->sortingOrder : 0;
}

void Character::SetSortingOrder(int order) {
    if (eng::SpriteRenderer* r = Renderer()) r->sortingOrder = order;
}
