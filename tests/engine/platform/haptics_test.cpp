// The haptics switch: nothing is felt while it is off, switching off stops what runs, and a
// device installed later keeps the player's switch.
#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what reaches the device. Pulse and Vibrate belong to the base class and call these
// hooks only while the switch is on. The log is borrowed, so it must outlive the device.
class RecordingHaptics final : public eng::Haptics {
public:
    explicit RecordingHaptics(std::vector<std::string>* log) : log_(log) {}
    void StopAll() override { log_->push_back("stop"); }

protected:
    void DoPulse(eng::HapticPulse p) override { log_->push_back("pulse " + std::to_string(static_cast<int>(p))); }
    void DoVibrate() override { log_->push_back("vibrate"); }

private:
    std::vector<std::string>* log_;
};

TEST(Haptics, OnlyASwitchedOnDeviceIsFeltAndANewDeviceKeepsTheSwitch) {
    std::vector<std::string> log;
    eng::SetHaptics(std::make_unique<RecordingHaptics>(&log));
    eng::Haptics& h = eng::CurrentHaptics();
    // Drops whatever installing the device wrote, so the log holds only the calls below.
    log.clear();
    h.Pulse(eng::HapticPulse::Heavy);
    h.Vibrate();
    h.SetEnabled(false);
    h.Pulse(eng::HapticPulse::Light);
    h.Vibrate();
    // The "stop" comes from switching off, and the two calls after it leave no trace.
    EXPECT_EQ(log, (std::vector<std::string>{"pulse 2", "vibrate", "stop"}));

    std::vector<std::string> second;
    eng::SetHaptics(std::make_unique<RecordingHaptics>(&second));
    EXPECT_FALSE(eng::CurrentHaptics().Enabled());
    eng::CurrentHaptics().Pulse(eng::HapticPulse::Medium);
    // The pulse is swallowed, so this one "stop" comes from installing a device while the switch
    // is off.
    EXPECT_EQ(second, (std::vector<std::string>{"stop"}));

    // Puts the switch back on for later tests.
    eng::detail::ResetHaptics();
    EXPECT_TRUE(eng::CurrentHaptics().Enabled());
    eng::CurrentHaptics().Pulse(eng::HapticPulse::Medium);  // the silent stand-in
}

}  // namespace
