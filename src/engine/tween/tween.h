#pragma once
// Tweens: values animated over time, advanced at step 7 of the frame.
//
//   eng::Tweens::MoveLocalY(transform, 2.0f, 0.5f)
//       .SetEase(eng::Ease::OutQuad).SetDelay(0.1f).OnComplete([] { ... });
//   eng::Tween::To([this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.4f, Self());
//   auto seq = eng::Tweens::NewSequence(text);
//   seq.Append(eng::Tweens::ScaleTo(tr, {1, 1, 1}, 0.1f)).AppendInterval(0.5f).Append(fade);
//   eng::Tweens::KillTweensOf(text);
//
// Timing: a tween created during frame k is first advanced at step 7 of frame k by 0 s (it
// starts there when it has no delay: the start value is read and the value at progress 0 is
// set), then by each later frame's delta time (scaled, or unscaled after SetUpdate(true)). So a
// 0.5 s tween created in frame k reaches its end value and completes in the frame where 0.5 s of
// frame time has passed since frame k. A delay counts in the same way before the start. A zero
// duration sets the end value at its start.
//
// Every tween has a target: a scene object, a component or an alive token. When the target is
// gone the tween is dropped without running its callbacks; its setter is never called again.
// Tweens put into a sequence are driven by the sequence (their own scaled/unscaled setting is
// not used) and are skipped once their own target is gone.
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <new>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/ref.h"
#include "engine/time/block_pool.h"
#include "engine/tween/ease.h"

namespace eng {

class GameObject;
class Component;
class Transform;

// What a tween belongs to; also the key of KillTweensOf. A Transform stands for its object.
class TweenTarget {
public:
    TweenTarget() = default;  // no target: the tween is dropped at its first advance
    TweenTarget(GameObject* object);
    TweenTarget(GameObject& object) : TweenTarget(&object) {}
    TweenTarget(Component* component);
    TweenTarget(Component& component) : TweenTarget(&component) {}
    TweenTarget(Transform& transform);
    template <class T>
    TweenTarget(const Ref<T>& ref) : TweenTarget(ref.Get()) {}
    template <class T>
    TweenTarget(const std::shared_ptr<T>& token)
        : token_(token), key_(token.get()), kind_(Kind::Token) {}

    bool Alive() const;
    const void* key() const { return key_; }

private:
    enum class Kind { None, Object, Component, Token };
    Ref<GameObject> object_;
    Ref<Component> component_;
    std::weak_ptr<const void> token_;
    const void* key_ = nullptr;
    Kind kind_ = Kind::None;
};

enum class LoopType { Restart, Yoyo };

// A completion callback held in place (no heap block) when its captures are small, as those of
// the popups and effects started on every hit are; larger ones go to a std::function.
class TweenCallback {
public:
    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    template <class F>
        requires(!std::same_as<std::decay_t<F>, TweenCallback> && std::invocable<std::decay_t<F>&>)
    TweenCallback(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_same_v<D, std::function<void()>>) {
            if (!f) return;
        }
        if constexpr (sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D> && std::is_copy_constructible_v<D>) {
            new (buf_) D(std::forward<F>(f));
            ops_ = &OpsOf<D>;
        } else {
            new (buf_) std::function<void()>(std::forward<F>(f));
            ops_ = &OpsOf<std::function<void()>>;
        }
    }
    TweenCallback(const TweenCallback& o) : ops_(o.ops_) {
        if (ops_) ops_->copy(buf_, o.buf_);
    }
    TweenCallback(TweenCallback&& o) noexcept : ops_(std::exchange(o.ops_, nullptr)) {
        if (ops_) ops_->move(buf_, o.buf_);
    }
    TweenCallback& operator=(TweenCallback o) noexcept {
        Reset();
        ops_ = std::exchange(o.ops_, nullptr);
        if (ops_) ops_->move(buf_, o.buf_);
        return *this;
    }
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->call(buf_); }

private:
    static constexpr size_t kInline = 48;
    struct Ops {
        void (*call)(void*);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);  // and destroys from
        void (*destroy)(void*);
    };
    template <class D>
    static constexpr Ops OpsOf{
        [](void* p) { (*static_cast<D*>(p))(); },
        [](void* to, const void* from) { new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) {
            new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) { static_cast<D*>(p)->~D(); },
    };
    void Reset() {
        if (ops_) ops_->destroy(buf_);
        ops_ = nullptr;
    }
    alignas(std::max_align_t) unsigned char buf_[kInline];
    const Ops* ops_ = nullptr;
};

namespace detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Moves the tween to a time (delay included, loops unrolled) and applies the value.
    // Returns false when the target is gone (nothing was applied).
    bool Goto(double position);
    // Length of one loop, without the delay.
    virtual double LoopLength() const { return duration; }
    // Delay plus every loop; infinite loops count as `loopsForInfinite`.
    double FullDuration(int loopsForInfinite = -1) const;

    TweenTarget target;
    Ease ease = kDefaultEase;
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    TweenCallback onComplete;

    double position = 0;   // double: endless loops run for hours
    bool fresh = true;     // not advanced yet
    bool started = false;  // start values read
    bool atEnd = false;
    bool killed = false;  // finished, killed or dropped
    bool nested = false;  // driven by a sequence

    // Loop index and time within the loop for a position at or after the delay.
    void Split(double position, long long& loop, double& within) const;

protected:
    virtual void OnStart() {}
    // Shows a started tween at a position (Goto has recorded it): by default the eased value
    // of the current loop, through Apply.
    virtual void Advance(double position);
    virtual void Apply(float eased) {}
    bool ReachedEnd(double position);  // fires onComplete on arriving at the end
};

template <class T>
class ValueTween final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T from{};
    T to{};

protected:
    void OnStart() override { from = getter(); }
    void Apply(float eased) override { setter(Lerp(from, to, eased)); }
};

class SequenceCore;

// Adds a tween to the running list.
void Register(const std::shared_ptr<TweenCore>& tween);

}  // namespace detail

// Refers to a tween; safe to keep after it ended (then IsActive() is false).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(core) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& OnComplete(TweenCallback callback);

    // Stops the tween; with complete, first sets its end value and runs OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const;

    std::shared_ptr<detail::TweenCore> core() const { return core_.lock(); }

protected:
    std::weak_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks, itself a tween (items keep their own eases;
// SetEase on a sequence does nothing).
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    Sequence& Append(const TweenHandle& tween);  // after everything so far
    Sequence& Join(const TweenHandle& tween);    // at the start of the last appended item
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);  // shifts everything later
    Sequence& AppendCallback(TweenCallback callback);

    Sequence& SetDelay(float s) {
        TweenHandle::SetDelay(s);
        return *this;
    }
    Sequence& SetLoops(int n, LoopType t = LoopType::Restart) {
        TweenHandle::SetLoops(n, t);
        return *this;
    }
    Sequence& SetUpdate(bool unscaledTime) {
        TweenHandle::SetUpdate(unscaledTime);
        return *this;
    }
    Sequence& OnComplete(TweenCallback f) {
        TweenHandle::OnComplete(std::move(f));
        return *this;
    }

private:
    std::shared_ptr<detail::SequenceCore> seq() const;
};

struct Tween {
    // Tweens any float, Vec2, Vec3 or Color reached through a getter and a setter. The start
    // value is read when the tween starts (after its delay).
    template <class T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T end,
                          float duration, TweenTarget target) {
        auto t = std::allocate_shared<detail::ValueTween<T>>(BlockAllocator<detail::ValueTween<T>>{});
        t->getter = std::move(getter);
        t->setter = std::move(setter);
        t->to = end;
        t->duration = duration;
        t->target = std::move(target);
        detail::Register(t);
        return TweenHandle(t);
    }
};

// Transform helpers (the target is the transform's object) and tween control.
struct Tweens {
    static TweenHandle MoveTo(Transform& t, Vec3 world, float duration);
    static TweenHandle MoveX(Transform& t, float worldX, float duration);
    static TweenHandle MoveY(Transform& t, float worldY, float duration);
    static TweenHandle MoveLocal(Transform& t, Vec3 local, float duration);
    static TweenHandle MoveLocalX(Transform& t, float x, float duration);
    static TweenHandle MoveLocalY(Transform& t, float y, float duration);
    static TweenHandle MoveLocalZ(Transform& t, float z, float duration);
    static TweenHandle ScaleTo(Transform& t, Vec3 localScale, float duration);

    static Sequence NewSequence(TweenTarget target);

    // Stops every running tween (sequences included) whose target is this one; with complete,
    // each first jumps to its end and runs OnComplete. Tweens inside a sequence follow their
    // sequence. Returns how many were stopped.
    static int KillTweensOf(const TweenTarget& target, bool complete = false);
    static bool IsTweening(const TweenTarget& target);
};

}  // namespace eng
