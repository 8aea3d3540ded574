/*
 * Lets a held key act as a touch. KeyDown asks the one provider shared by all instances for a
 * screen point and pushes a finger press there; KeyUp and ReleaseAll push the matching lift. The
 * same object must see both ends of a press, since fingerDown_ is kept per instance.
 */
#include "engine/input/key_fingers.h"

#include <utility>

namespace eng {

namespace {
KeyFingers::Provider& TheProvider() {
    static KeyFingers::Provider p;
    return p;
}
}  // namespace

void KeyFingers::SetProvider(Provider provider) { TheProvider() = std::move(provider); }
bool KeyFingers::HasProvider() { return static_cast<bool>(TheProvider()); }
bool KeyFingers::StandsForFinger(Key key) { return TheProvider() && TheProvider()(key).has_value(); }

void KeyFingers::KeyDown(Key key, RawInput& raw) {
    const size_t k = static_cast<size_t>(key);
    if (k >= fingerDown_.size()) return;
    raw.KeyDown(key);
    if (fingerDown_[k] || !TheProvider()) return;
    const std::optional<Vec2> at = TheProvider()(key);
    if (!at) return;
    fingerDown_[k] = true;
    raw.FingerDown(kFingerIdBase + static_cast<int>(k), *at);
}

void KeyFingers::KeyUp(Key key, RawInput& raw) {
    const size_t k = static_cast<size_t>(key);
    if (k >= fingerDown_.size()) return;
    raw.KeyUp(key);
    if (!fingerDown_[k]) return;
    // Lifting goes by the record, so a finger still ends after the provider is cleared or changed
    // mid-press.
    fingerDown_[k] = false;
    raw.FingerUp(kFingerIdBase + static_cast<int>(k));
}

void KeyFingers::ReleaseAll(RawInput& raw) {
    for (size_t k = 0; k < fingerDown_.size(); ++k)
        if (fingerDown_[k]) {
            fingerDown_[k] = false;
            raw.FingerUp(kFingerIdBase + static_cast<int>(k));
        }
}

}  // namespace eng
