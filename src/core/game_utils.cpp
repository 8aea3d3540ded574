/*
 * Both helpers suspend once, then go through SafeInvoke, so an empty action does nothing.
 */
#include "core/game_utils.h"

eng::Routine GameUtils::DelayInvoke(float seconds, std::function<void()> action) {
    co_await eng::WaitSeconds{seconds};
    SafeInvoke(action);
}

eng::Routine GameUtils::NextFrameInvoke(std::function<void()> action) {
    co_await eng::NextFrame{};
    SafeInvoke(action);
}
