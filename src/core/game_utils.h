#pragma once
// General helpers of the game. Timed ones are routines to start on the caller's component, so
// they end with it:  StartRoutine(GameUtils::DelayInvoke(1.0f, [this] { Next(); }));
#include <functional>

#include "engine/object/game_object.h"
#include "engine/time/routine.h"

struct GameUtils {
    // Runs the action when there is one.
    static void SafeInvoke(const std::function<void()>& action) {
        if (action) action();
    }
    // Waits `seconds` of game time, then SafeInvoke.
    static eng::Routine DelayInvoke(float seconds, std::function<void()> action);
    // Waits until the next frame, then SafeInvoke.
    static eng::Routine NextFrameInvoke(std::function<void()> action);
    // The first T on the object or its descendants (depth first), inactive ones included;
    // nothing without an object.
    template <class T>
    static T* GetComponentInChildrenFirst(const eng::GameObject* object) {
        return object ? object->GetComponentInChildren<T>(true) : nullptr;
    }
};
