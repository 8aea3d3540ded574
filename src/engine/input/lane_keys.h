#pragma once
// Keys that stand for fingers on the desktop: D F J K, and the arrow keys left, down, up,
// right, press a finger at their lane's anchor for as long as they are held, so the play scene
// reads keys through the same touch path as fingers and the mouse.
//
//   eng::LaneKeys::SetAnchorProvider([](int lane) -> std::optional<eng::Vec2> { ... });
//
// The provider gives the screen point (pixels, origin bottom-left) of a lane's anchor; while
// none is set, or it gives nothing, a lane key is only a key.
#include <array>
#include <functional>
#include <optional>

#include "engine/input/raw_input.h"
#include "engine/object/math.h"

namespace eng {

class LaneKeys {
public:
    static constexpr int kLanes = 4;
    // Finger ids of key fingers: kFingerIdBase + the key's index; apart from screen fingers.
    static constexpr int kFingerIdBase = 1000;

    using AnchorProvider = std::function<std::optional<Vec2>(int lane)>;
    static void SetAnchorProvider(AnchorProvider provider);
    static void ClearAnchorProvider() { SetAnchorProvider(nullptr); }
    static bool HasAnchorProvider();

    // The lane a key presses (0 left … 3 right), or -1.
    static int LaneOf(Key key);

    // The key's own event, then its finger's (a key already held, or not held, adds nothing).
    void KeyDown(Key key, RawInput& raw);
    void KeyUp(Key key, RawInput& raw);
    // Lifts every key finger (the window lost the keyboard).
    void ReleaseAll(RawInput& raw);

private:
    std::array<bool, static_cast<size_t>(Key::Count)> fingerDown_{};
};

}  // namespace eng
