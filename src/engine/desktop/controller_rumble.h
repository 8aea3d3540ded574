#pragma once
#include <memory>

#include "engine/platform/haptics.h"

namespace eng {

// A connected game controller's rumble through SDL; nothing when none is connected.
std::unique_ptr<Haptics> MakeControllerRumble();

}  // namespace eng
