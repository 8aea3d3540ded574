#pragma once
// Work posted from any thread, run on the main thread at step 3 of the next frame.
#include <functional>

namespace eng {
void PostToMainThread(std::function<void()> work);
}
