#pragma once
// Clips what its object's children draw, and what pointers reach of them, to its own box.
#include "engine/object/game_object.h"

namespace eng {

class Mask : public Component {};

}  // namespace eng
