#pragma once
// The desktop input source: SDL's events of the window. Touch-screen fingers become fingers,
// the primary mouse button one more finger (Input::kMouseFingerId), the lane keys fingers at
// the points the game gives them (key_fingers.h); other keys are keys. Closing the window asks the engine to
// quit; a resize changes the screen size at once, so touches map with the new size.
#include <cstdint>
#include <vector>

#include "engine/input/key_fingers.h"
#include "engine/input/raw_input.h"

namespace eng {

class SdlInputSource : public InputSource {
public:
    // Makes a new SdlInputSource the engine's input source (mouse as touch on) and returns it.
    static SdlInputSource& Install();

    SdlInputSource();
    ~SdlInputSource() override;
    void Poll(RawInput& raw) override;

private:
    int FingerIdOf(int64_t sdlFinger, bool add);
    void ForgetFinger(int64_t sdlFinger);

    KeyFingers keyFingers_;
    struct FingerSlot {
        int64_t sdlId;
        int id;
    };
    std::vector<FingerSlot> fingers_;
    bool eventsStarted_ = false;
};

}  // namespace eng
