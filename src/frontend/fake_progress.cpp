/*
 * Adds a randomly drawn step to the percentage.
 */
#include "frontend/fake_progress.h"

#include <algorithm>

#include "engine/base/random.h"

int FakeProgress::Step(int percent, int index) {
    // At 99 or above the figure stays put.
    if (percent > kMaxWhileLoading - 1) return percent;
    const int step = kSteps[static_cast<size_t>(std::clamp(index, 0, 17))];
    // 97 plus 5 gives 99.
    return std::min(percent + step, kMaxWhileLoading);
}

int FakeProgress::Tick(int percent) {
    return Step(percent, eng::GlobalRandom().Range(0, static_cast<int>(kSteps.size())));
}
