/*
 * Sets a burst's start colour from its lane's entry in colorLane.
 */
#include "play/touch_effect.h"

void TouchEffect::SetColorId(int lane) {
    if (lane >= 0 && lane < static_cast<int>(colorLane.size())) startColor = colorLane[lane];
}
