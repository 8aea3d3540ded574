#pragma once
// Work posted from any thread, run on the main thread at step 3 of the next frame.
#include <functional>

namespace eng {
void PostToMainThread(std::function<void()> work);
// Counts the engines made in this process (1 for the first): work that finishes after its
// engine is gone compares it to drop its result.
unsigned long long EngineRun();
namespace detail {
void BeginEngineRun();  // the Engine, when it is made
}
}  // namespace eng
