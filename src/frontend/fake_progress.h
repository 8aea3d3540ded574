#pragma once
// The climbing percentage of the loading overlays: it measures nothing, only shows that the
// game is busy. Each frame a step is drawn from the table; the figure stops at 99 until the
// overlay ends.
#include <array>

struct FakeProgress {
    static constexpr std::array<int, 18> kSteps = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   1, 2, 3, 4, 5};
    static constexpr int kMaxWhileLoading = 99;

    // The figure after one frame whose draw picked table entry `index` (0..17).
    static int Step(int percent, int index);
    // The same with a draw from the game's random source.
    static int Tick(int percent);
};
