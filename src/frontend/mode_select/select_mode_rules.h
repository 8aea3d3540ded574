#pragma once
// The difficulty picker's rules: easy, normal, hard in a ring, one shown at a time. Every change
// asks for a menu interstitial (the advert control's own limits decide whether one shows).
#include <functional>

#include "catalogue/song.h"

class DifficultyPicker {
public:
    // Asked once per change.
    std::function<void()> requestInterstitial;

    explicit DifficultyPicker(DifficultMode start = DifficultMode::normal);

    DifficultMode currentDifficultMode() const { return current_; }
    // Whether element `index` of the picker's list shows.
    bool Shows(int index) const { return index == static_cast<int>(current_); }

    void NextMode();
    void PreviousMode();

private:
    void Change(int step);
    DifficultMode current_;
};
