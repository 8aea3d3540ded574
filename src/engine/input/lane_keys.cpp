/*
 * Plays four lanes from the keyboard by pushing finger events beside the key events. LaneOf maps a
 * key to a lane, the provider shared by all instances gives that lane's point, and KeyDown presses
 * there. fingerDown_ marks this instance's pressed keys until KeyUp or ReleaseAll lifts them.
 */
#include "engine/input/lane_keys.h"

#include <utility>

namespace eng {

namespace {
LaneKeys::AnchorProvider& Provider() {
    static LaneKeys::AnchorProvider p;
    return p;
}
}  // namespace

void LaneKeys::SetAnchorProvider(AnchorProvider provider) { Provider() = std::move(provider); }
bool LaneKeys::HasAnchorProvider() { return static_cast<bool>(Provider()); }

int LaneKeys::LaneOf(Key key) {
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

void LaneKeys::KeyDown(Key key, RawInput& raw) {
    const size_t k = static_cast<size_t>(key);
    if (k >= fingerDown_.size()) return;
    raw.KeyDown(key);
    const int lane = LaneOf(key);
    if (lane < 0 || fingerDown_[k] || !Provider()) return;
    const std::optional<Vec2> at = Provider()(lane);
    if (!at) return;
    fingerDown_[k] = true;
    // The id comes from the key, not the lane, so two keys of one lane are two fingers: D (index
    // 3) is 1003 and LeftArrow (index 38) is 1038, both at the point given for lane 0.
    raw.FingerDown(kFingerIdBase + static_cast<int>(k), *at);
}

void LaneKeys::KeyUp(Key key, RawInput& raw) {
    const size_t k = static_cast<size_t>(key);
    if (k >= fingerDown_.size()) return;
    raw.KeyUp(key);
    if (!fingerDown_[k]) return;
    fingerDown_[k] = false;
    raw.FingerUp(kFingerIdBase + static_cast<int>(k));
}

void LaneKeys::ReleaseAll(RawInput& raw) {
    for (size_t k = 0; k < fingerDown_.size(); ++k)
        if (fingerDown_[k]) {
            fingerDown_[k] = false;
            raw.FingerUp(kFingerIdBase + static_cast<int>(k));
        }
}

}  // namespace eng
