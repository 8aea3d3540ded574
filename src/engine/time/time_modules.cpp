/*
 * Clears tweens, routines, the main-thread queue and input in one call.
 */
#include "engine/time/time_modules.h"

#include "engine/time/frame_hooks.h"

namespace eng::detail {

void ResetTimeModules() {
    ResetTweens();
    ResetRoutines();
    ResetMainThreadQueue();
    ResetInput();
}

}  // namespace eng::detail
