#pragma once
// What the frame loop (engine.cpp) calls in the time, tween and input modules, in frame order.
// Implemented by those modules; only the Engine calls these.
namespace eng::detail {

// Step 2: read input for this frame from the current input source.
void ReadInput();
// Step 3: run everything posted with PostToMainThread since the last run.
void RunMainThreadQueue();
// Fixed steps that fell due this frame: resume routines waiting on NextFixedStep.
void ResumeFixedStepRoutines();
// Step 6: resume routines whose wait is over (seconds, real seconds, next frame, condition,
// another routine, an async operation).
void ResumeRoutines();
// Step 7: advance tweens (scaled and unscaled), then resume end-of-frame waits.
void AdvanceTweens(float scaledDt, float unscaledDt);
void ResumeEndOfFrameRoutines();
// A component was destroyed, or its object deactivated: drop its routines without running them.
void CancelRoutinesOf(const void* owner);
// Engine teardown: drop every routine, tween, queued work and input state.
void ResetTimeModules();

}  // namespace eng::detail
