#pragma once
// Tells the player, in a toast, when progress stops being saved (the disk is full, the settings
// file cannot be opened): once each time it stops, in the first scene that shows toasts from
// then on. Kept across scenes.
#include <string>

#include "core/singleton.h"

class SavingNotice : public Singleton<SavingNotice> {
public:
    void Update() override;

    // Two lines: the reason on one line of its own keeps the toast inside a phone's width.
    static constexpr const char* kPrefix = "Progress is not being saved:\n";

private:
    std::string told_;  // the reason last shown; empty while progress is saved
};
