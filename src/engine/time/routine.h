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
// A routine belongs to the component that started it; it is destroyed (never resumed again)
// when the component is destroyed or its object deactivated, or when stopped.
#include <coroutine>
#include <functional>
#include <memory>

namespace eng {

class Routine;  // the coroutine return type; move-only

// Refers to a started routine; safe to keep after the routine ended (then Done() is true).
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Done() const;    // finished, stopped, or never started
    bool Running() const { return !Done(); }
    explicit operator bool() const { return Running(); }
    // (implementation detail: shared state)
    struct State;
    explicit RoutineHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

struct WaitSeconds { float seconds; };
struct WaitRealSeconds { float seconds; };
struct NextFrame {};
struct EndOfFrame {};
struct NextFixedStep {};
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

// Something that finishes later (scene load, web request, decode). Progress 0..1.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const = 0;
};

}  // namespace eng

// The Routine type and the awaiters for the waits above.
#include "engine/time/routine_impl.h"
