/*
 * Turns lane keys into touch points: the engine's key fingers ask where a key presses, LaneOf
 * names its lane, and the caller's provider gives that lane's anchor. The provider is kept by the
 * engine, so nothing is stored here.
 */
#include "play/notes/lane_keys.h"

#include <utility>

#include "engine/input/key_fingers.h"

void LaneKeys::SetAnchorProvider(AnchorProvider provider) {
    if (!provider) {
        ClearAnchorProvider();
        return;
    }
    eng::KeyFingers::SetProvider(
        [anchor = std::move(provider)](eng::Key key) -> std::optional<eng::Vec2> {
            const int lane = LaneOf(key);
            // A key off the lanes ends here, so the provider never gets -1.
            if (lane < 0) return std::nullopt;
            return anchor(lane);
        });
}

void LaneKeys::ClearAnchorProvider() { eng::KeyFingers::ClearProvider(); }

bool LaneKeys::HasAnchorProvider() { return eng::KeyFingers::HasProvider(); }

int LaneKeys::LaneOf(eng::Key key) {
    using eng::Key;
    switch (key) {
        case Key::D:
        case Key::LeftArrow:
            return 0;
        case Key::F:
        case Key::DownArrow:
            return 1;
        case Key::J:
        case Key::UpArrow:
            return 2;
        case Key::K:
        case Key::RightArrow:
            return 3;
        default:
            return -1;
    }
}
