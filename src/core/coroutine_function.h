#pragma once
// Actions run later, on the main thread, as routines of a living component.
#include <functional>

#include "core/singleton.h"
#include "engine/time/routine.h"

// The shared component that runs delayed actions for callers without a component of their own.
class CoroutineFunction : public SingletonComponent<CoroutineFunction> {
public:
    // Waits `seconds` of game time (time scale 0 holds the wait), then runs the action if any.
    static void PlayAfterTime(float seconds, std::function<void()> action);
    // The same, but the action is dropped when `owner` has died by then, so an action that
    // uses its caller never runs on a destroyed one. A null owner means no owner.
    static void PlayAfterTime(float seconds, std::function<void()> action, eng::Component* owner);

    // The wait-then-run step, to start on the caller's own component:
    //   StartRoutine(CoroutineFunction::DelayCall(0.5f, [this] { Hide(); }));
    static eng::Routine DelayCall(float seconds, std::function<void()> action);

    void OnEnable() override { EnsureSingleInstance(); }
};
