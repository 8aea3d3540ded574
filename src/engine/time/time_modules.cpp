#include "engine/time/time_modules.h"

#include "engine/frame_hooks.h"

namespace eng::detail {

void ResetTimeModules() {
    ResetTweens();
    ResetRoutines();
    ResetMainThreadQueue();
    ResetInput();
}

}  // namespace eng::detail
