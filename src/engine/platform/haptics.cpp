#include "engine/platform/haptics.h"

namespace eng {

namespace {

std::unique_ptr<Haptics>& Installed() {
    static std::unique_ptr<Haptics> installed;
    return installed;
}

}  // namespace

Haptics& CurrentHaptics() {
    static Haptics standIn;
    return Installed() ? *Installed() : standIn;
}

void SetHaptics(std::unique_ptr<Haptics> haptics) {
    const bool on = CurrentHaptics().Enabled();
    Installed() = std::move(haptics);
    // The switch is the player's setting, not the device's: a new device keeps it.
    CurrentHaptics().SetEnabled(on);
}

void detail::ResetHaptics() {
    Installed().reset();
    CurrentHaptics().SetEnabled(true);
}

}  // namespace eng
