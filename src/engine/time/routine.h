#pragma once
// Resumable routines as C++20 coroutines.
//
//   eng::Routine Countdown() {
//       co_await eng::WaitSeconds(1.0f);          // scaled time (time scale 0 holds it)
//       co_await eng::WaitRealSeconds(0.3f);      // unscaled time
//       co_await eng::NextFrame();
//       co_await eng::EndOfFrame();
//       co_await eng::NextFixedStep();
//       co_await eng::WaitUntil([this] { return ready; });
//       co_await eng::WaitWhile([this] { return busy; });
//       co_await StartRoutine(Other());           // another routine (a RoutineHandle)
//       co_await operation;                       // an AsyncOperation (scene load, request)
//   }
//   RoutineHandle h = component->StartRoutine(Countdown());
//
// GCC 12 destroys a lambda made inside a co_await expression twice. A lambda there may capture
// only `this`, references, pointers and trivially copyable values; one that captures a
// shared_ptr, string or function must be named first:
//   auto ready = eng::WaitUntil([job] { return job->done; });  co_await ready;
//
// A routine belongs to the component that started it; it is destroyed (never resumed again)
// when the component is destroyed or its object deactivated, or when stopped.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Routine;  // the coroutine return type; move-only

// Refers to a started routine; safe to keep after the routine ended (then Done() is true).
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Done() const;  // finished, stopped, or never started
    bool Running() const { return !Done(); }
    explicit operator bool() const { return Running(); }
    // (implementation detail: shared state)
    struct State;
    explicit RoutineHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

// The constructors let `WaitSeconds(1.0f)` compile on compilers without parenthesised
// aggregate initialisation.
//
// Timing rule: a WaitSeconds(s) begun during frame k adds up Time::deltaTime() of frames k+1,
// k+2, ... and ends at the first step 6 where that sum reaches s (within 1e-6 s, so float frame
// times such as 0.1f do not cost an extra frame). s <= 0 ends at step 6 of frame k+1, the same as
// NextFrame. WaitRealSeconds is the same with Time::unscaledDeltaTime().
// NextFrame ends at step 6 of frame k+1. EndOfFrame ends at step 7 of frame k (after LateUpdate
// and tweens), or of frame k+1 when begun during that end-of-frame pass. NextFixedStep ends at
// the next fixed step that falls due after the wait began. WaitUntil/WaitWhile are first tested
// at the next step 6 (frame k itself when begun before it) and then once per frame. Awaiting a
// routine or an operation that is already done goes on at once; otherwise the waiter goes on as
// soon as the awaited routine ends by itself, or at the next step 6 after it is stopped or the
// operation finishes. No wait ends in the pass during which it was begun.
struct WaitSeconds {
    WaitSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitRealSeconds {
    WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct NextFixedStep {};
struct WaitUntil {
    template <class F>
    WaitUntil(F&& c) : condition(std::forward<F>(c)) {}
    std::function<bool()> condition;
};
struct WaitWhile {
    template <class F>
    WaitWhile(F&& c) : condition(std::forward<F>(c)) {}
    std::function<bool()> condition;
};

// Something that finishes later (scene load, web request, decode). Progress 0..1.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const = 0;
};

namespace detail {
// Starts a routine that belongs to owner and ends once alive has expired; ownerName (valid as
// long as alive) names it in the log. Game code starts routines through Component.
RoutineHandle StartOwnedRoutine(Routine routine, const void* owner, std::weak_ptr<const void> alive,
                                const std::string* ownerName);
// Stops the routine if it belongs to owner.
void StopOwnedRoutine(const RoutineHandle& handle, const void* owner);
}  // namespace detail

}  // namespace eng

// The Routine type and the awaiters for the waits above.
#include "engine/time/routine_impl.h"
