/*
 * Maps linear tween progress to eased progress with one formula per curve; input outside 0 to 1
 * gives exactly 0 or 1.
 */
#include "engine/tween/ease.h"

namespace eng {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        // Two parabolas meet at t = 0.5, where both give 0.5, so the curve has no jump.
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = 1.0f - t;
            return 1.0f - 2.0f * u * u;
        }
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::OutBack: {
            constexpr float s = 1.70158f;  // about 10% overshoot
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
    }
    return t;
}

}  // namespace eng
