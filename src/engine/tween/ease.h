#pragma once
// Easing curves: progress t in [0, 1] to eased progress (0 at 0, 1 at 1; OutBack overshoots).
namespace eng {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace eng
