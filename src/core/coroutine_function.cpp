/*
 * Delays an action by starting a wait-then-run routine on the shared component; the overload with
 * an owner wraps the action in a check on that owner and then takes the same path.
 */
#include "core/coroutine_function.h"

#include "core/game_utils.h"

void CoroutineFunction::PlayAfterTime(float seconds, std::function<void()> action) {
    // Without a shared instance the action is dropped and the caller is not told.
    if (CoroutineFunction* shared = Instance())
        shared->StartRoutine(DelayCall(seconds, std::move(action)));
}

void CoroutineFunction::PlayAfterTime(float seconds, std::function<void()> action,
                                      eng::Component* owner) {
    if (!owner || !action) {
        PlayAfterTime(seconds, std::move(action));
        return;
    }
    // Taken now, while owner must still be alive, and tested only after the wait.
    eng::Ref<eng::Component> alive = owner->Self();
    PlayAfterTime(seconds, [alive, action = std::move(action)] {
        if (alive) action();
    });
}

eng::Routine CoroutineFunction::DelayCall(float seconds, std::function<void()> action) {
    return GameUtils::DelayInvoke(seconds, std::move(action));
}
