/*
 * Steps one difficulty value around a ring of three and calls the interstitial hook after each
 * step.
 */
#include "frontend/mode_select/select_mode_rules.h"

namespace {
constexpr int kModes = 3;
}

DifficultyPicker::DifficultyPicker(DifficultMode start) : current_(start) {
    const int v = static_cast<int>(start);
    if (v < 0 || v >= kModes) current_ = DifficultMode::normal;
}

void DifficultyPicker::Change(int step) {
    // Adding kModes keeps the sum from going negative: from 0, step -1 gives (0 - 1 + 3) % 3 = 2.
    current_ = static_cast<DifficultMode>((static_cast<int>(current_) + step + kModes) % kModes);
    if (requestInterstitial) requestInterstitial();
}

void DifficultyPicker::NextMode() { Change(1); }
void DifficultyPicker::PreviousMode() { Change(-1); }
