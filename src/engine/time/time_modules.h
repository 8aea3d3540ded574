#pragma once
// Teardown of the time, tween and input modules, each defined next to its state; only
// ResetTimeModules (frame_hooks.h) calls these.
namespace eng::detail {
void ResetRoutines();
void ResetMainThreadQueue();
void ResetTweens();
void ResetInput();
}  // namespace eng::detail
