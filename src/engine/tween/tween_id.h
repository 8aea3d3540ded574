#pragma once
// Tweens with an identity besides their target, so that tweens of different targets that make
// up one effect (a line that types and the voice that goes with it) are found and stopped
// together, and a caller can ask whether any of them still runs.
//
//   auto typing = eng::TypeText(label, line, 1.2f);
//   eng::SetTweenId(typing, &label);
//   if (eng::IsTweenRunning(&label)) eng::KillTweensWithId(&label, /*complete=*/true);
#include "engine/tween/tween.h"

namespace eng {

// Gives a tween (or sequence) an identity; several tweens may share one.
void SetTweenId(const TweenHandle& tween, const void* id);
// A tween with this identity runs: not finished, not killed and its target alive.
bool IsTweenRunning(const void* id);
// Stops every running tween with this identity; with complete, each first jumps to its end and
// runs its completion. Tweens started by those completions keep running. Returns how many.
int KillTweensWithId(const void* id, bool complete = false);

}  // namespace eng
