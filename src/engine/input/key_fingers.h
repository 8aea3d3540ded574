#pragma once
// Keys that stand for fingers: while the game's provider gives a screen point for a key,
// pressing the key presses a finger there for as long as it is held, so the game reads such
// keys through the same touch path as fingers and the mouse. Without a provider, or for a key
// it gives nothing for, a key is only a key.
//
//   eng::KeyFingers::SetProvider([](eng::Key key) -> std::optional<eng::Vec2> { ... });
//
// Points are screen pixels, origin bottom-left.
#include <array>
#include <functional>
#include <optional>

#include "engine/base/math.h"
#include "engine/input/raw_input.h"

namespace eng {

class KeyFingers {
public:
    // Finger ids of key fingers: kFingerIdBase + the key's index; apart from screen fingers.
    static constexpr int kFingerIdBase = 1000;

    using Provider = std::function<std::optional<Vec2>(Key key)>;
    static void SetProvider(Provider provider);
    static void ClearProvider() { SetProvider(nullptr); }
    static bool HasProvider();
    // The key presses a finger now (the provider gives it a point): it is that finger only.
    static bool StandsForFinger(Key key);
    static bool IsKeyFinger(int fingerId) {
        return fingerId >= kFingerIdBase && fingerId < kFingerIdBase + static_cast<int>(Key::Count);
    }

    // The key's own event, then its finger's (a key already held, or not held, adds nothing).
    void KeyDown(Key key, RawInput& raw);
    void KeyUp(Key key, RawInput& raw);
    // Lifts every key finger (the window lost the keyboard).
    void ReleaseAll(RawInput& raw);

private:
    std::array<bool, static_cast<size_t>(Key::Count)> fingerDown_{};
};

}  // namespace eng
