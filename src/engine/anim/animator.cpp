/*
 * Plays a shared, constant controller on one object. Game code sets parameters, which the
 * controller's transitions test. Step takes at most one transition, advances the time, fires the
 * clip events passed and shows the frame and position for the new time. Enter starts a state for
 * SetController, Play and Step alike. Event operations run in the middle of a step and may call
 * back into the animator, so Step and FireEvents hold their own reference to the controller.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animator_controller.h"
#include "engine/base/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"

namespace eng {

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
    if (FindParameter(name)) return;
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    parameters_.push_back(std::move(p));
}

// The pointer leads into parameters_, so AddParameter or SetController can invalidate it.
const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// Used by the setters: name and kind must both match, so a bool's name passed to SetTrigger is
// reported as not existing too.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
    for (auto& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    LogWarning(std::string("Animator parameter '") + std::string(name) + "' does not exist");
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Find(name, AnimatorParameterType::Trigger)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Find(name, AnimatorParameterType::Trigger)) p->boolValue = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Find(name, AnimatorParameterType::Bool)) p->boolValue = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Find(name, AnimatorParameterType::Float)) p->floatValue = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Find(name, AnimatorParameterType::Int)) p->intValue = value;
}

namespace {
// Used by the getters: a missing name or another kind gives null without a log, and the caller
// returns false or 0.
const AnimatorParameter* Typed(const Animator& a, std::string_view name,
                               AnimatorParameterType type) {
    const AnimatorParameter* p = a.FindParameter(name);
    return p && p->type == type ? p : nullptr;
}
}  // namespace

bool Animator::IsTriggerSet(std::string_view name) const {
    auto* p = Typed(*this, name, AnimatorParameterType::Trigger);
    return p && p->boolValue;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = Typed(*this, name, AnimatorParameterType::Bool);
    return p && p->boolValue;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = Typed(*this, name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = Typed(*this, name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Built apart from parameters_, because the old values are still read from there. A trigger
    // that was set stays set if the new controller has it too; a null controller leaves no
    // parameters.
    std::vector<AnimatorParameter> next;
    if (controller) {
        next = controller->parameters;
        for (AnimatorParameter& p : next)
            for (const AnimatorParameter& old : parameters_)
                if (old.name == p.name && old.type == p.type) p = old;
    }
    parameters_ = std::move(next);
    controller_ = std::move(controller);
    state_ = -1;
    if (controller_ && !controller_->states.empty()) Enter(controller_->defaultState);
}

const std::string& Animator::currentStateName() const {
    // Static, so that the returned reference stays valid when there is no current state.
    static const std::string none;
    return state_ >= 0 ? controller_->states[state_].name : none;
}

// Playing the state that is already current restarts it.
bool Animator::Play(std::string_view state) {
    const int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) return false;
    Enter(s);
    return true;
}

// Shows the first frame at once but fires no events; those at time 0 wait for the next Step, which
// eventsAtStart_ records.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    eventsAtStart_ = true;
    ShowFrame();
}

// All conditions must hold; an empty list holds, which is how a transition with only atEnd passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const bool want = c.mode != AnimatorCondition::Mode::IfNot;
        const auto type = c.mode == AnimatorCondition::Mode::Trigger ? AnimatorParameterType::Trigger
                                                                     : AnimatorParameterType::Bool;
        const AnimatorParameter* p = nullptr;
        for (const AnimatorParameter& q : parameters_)
            if (q.type == type && q.name == c.parameter) p = &q;
        if (!p || p->boolValue != want) return false;
    }
    return true;
}

void Animator::Update() { Step(Time::deltaTime()); }

void Animator::Step(float dt) {
    if (!controller_ || state_ < 0) return;
    // Keep the controller alive through events that replace it.
    const std::shared_ptr<const AnimatorController> c = controller_;
    const AnimatorStateData& st = c->states[state_];
    const AnimationClip* clip = st.clip >= 0 ? &c->clips[st.clip] : nullptr;
    // Judged by the time before this step's advance, so a clip reaching its end now lets atEnd
    // transitions through on the next step. A looping clip does not end; a state without a clip
    // counts as ended at once.
    const bool ended = !clip || (!clip->loop && time_ >= clip->length);
    // List order is priority: the first transition that passes wins. One from any state may lead
    // back to the current state and restart it.
    for (const AnimatorTransition& t : c->transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        if (t.atEnd && !ended) continue;
        if (!ConditionsHold(t)) continue;
        // Only the triggers this transition tested are consumed; others stay set and may fire a
        // later one.
        for (const AnimatorCondition& cond : t.conditions)
            if (cond.mode == AnimatorCondition::Mode::Trigger)
                for (AnimatorParameter& p : parameters_)
                    if (p.type == AnimatorParameterType::Trigger && p.name == cond.parameter)
                        p.boolValue = false;
        Enter(t.to);
        break;
    }
    // Read again because Enter may have changed the state; the new clip then starts from 0 and
    // gets this step's full dt.
    const AnimatorStateData& now = c->states[state_];
    clip = now.clip >= 0 ? &c->clips[now.clip] : nullptr;
    if (!clip) return;
    float rate = now.speed * speed;
    if (!now.speedParameter.empty()) rate *= GetFloat(now.speedParameter);
    // A negative or non-finite product holds the current frame; the time does not run backwards.
    if (!std::isfinite(rate) || rate < 0) rate = 0;
    const float from = time_;
    float to = time_ + dt * rate;
    if (clip->length <= 0) {
        to = 0;
    } else if (clip->loop) {
        // Wrapping fires events in two parts. With length 1, time 0.9 and an advance of 0.2, to is
        // 1.1: events in (0.9, 1] fire, then those from 0 to 0.1, the flag making the ones at
        // exactly 0 due again.
        if (to >= clip->length) {
            FireEvents(from, clip->length);
            if (controller_ != c || state_ < 0) return;
            to = std::fmod(to, clip->length);
            eventsAtStart_ = true;
            FireEvents(0, to);
            if (controller_ != c) return;
            time_ = to;
            ShowFrame();
            return;
        }
    } else {
        // Stopping exactly at the length makes the ended test true on the next step, and the empty
        // range (length, length] fires nothing twice.
        to = std::min(to, clip->length);
    }
    FireEvents(from, to);
    // An event replaced the controller, and SetController has already reset the time; writing this
    // clip's time would undo that.
    if (controller_ != c) return;
    time_ = to;
    ShowFrame();
}

// Events in (from, to], with those at the very start of the state due once.
void Animator::FireEvents(float from, float to) {
    const std::shared_ptr<const AnimatorController> c = controller_;
    const int state = state_;
    const int clipIndex = c->states[state].clip;
    if (clipIndex < 0) return;
    const AnimationClip& clip = c->clips[clipIndex];
    for (const AnimationClip::Event& e : clip.events) {
        // Leaving out from keeps an event at 0.1 from firing in both (0, 0.1] and (0.1, 0.2]; the
        // flag is what lets events at 0 fire at all.
        const bool due = (e.time > from || (e.time == from && eventsAtStart_)) && e.time <= to;
        if (!due) continue;
        (*e.op)(gameObject(), e.arg);
        // Once the operation has switched state or controller, the remaining events belong to a
        // clip no longer playing.
        if (controller_ != c || state_ != state || destroyed()) return;
    }
    eventsAtStart_ = false;
}

void Animator::ShowFrame() {
    if (state_ >= 0 && controller_->states[state_].clip >= 0) {
        Vec2 p;
        // Done before the renderer lookup, so an object without a sprite still moves. Local z is
        // kept.
        if (controller_->clips[controller_->states[state_].clip].PositionAt(time_, &p)) {
            const Vec3 now = transform().localPosition();
            transform().SetLocalPosition({p.x, p.y, now.z});
        }
    }
    SpriteRenderer* target = target_.Get();
    if (!target) {
        // Looked for again while missing: a reader may add the renderer after the animator.
        target = gameObject().GetComponentInChildren<SpriteRenderer>(true);
        if (target) target_ = target->Self<SpriteRenderer>();
    }
    if (!target || state_ < 0) return;
    const AnimatorStateData& st = controller_->states[state_];
    if (st.clip < 0) return;
    // A clip without keys leaves the sprite as it was.
    if (const AnimationClip::Key* k = controller_->clips[st.clip].KeyAt(time_)) target->sprite = k->sprite;
}

}  // namespace eng
