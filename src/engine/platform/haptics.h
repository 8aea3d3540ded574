#pragma once
// The device's haptics: short pulses, a continuous vibration, stop-all and an on/off switch.
// While switched off nothing is felt. The desktop installs a game controller's rumble; without
// one installed, a silent stand-in keeps the switch.
#include <memory>

namespace eng {

enum class HapticPulse { Light, Medium, Heavy };

class Haptics {
public:
    virtual ~Haptics() = default;
    void SetEnabled(bool on) {
        enabled_ = on;
        if (!on) StopAll();
    }
    bool Enabled() const { return enabled_; }
    void Pulse(HapticPulse strength) {
        if (enabled_) DoPulse(strength);
    }
    void Vibrate() {
        if (enabled_) DoVibrate();
    }
    virtual void StopAll() {}

protected:
    virtual void DoPulse(HapticPulse) {}
    virtual void DoVibrate() {}

private:
    bool enabled_ = true;
};

// The installed haptics, else the silent stand-in; never null.
Haptics& CurrentHaptics();
// The new haptics keep the current switch; null puts the stand-in back.
void SetHaptics(std::unique_ptr<Haptics> haptics);
namespace detail {
// Engine teardown: the stand-in back, switched on.
void ResetHaptics();
}  // namespace detail

}  // namespace eng
