/*
 * Pointer events and setters only change stored state here; LateUpdate reads it each time it runs
 * and puts the matching tint and picture on the graphic. Not interactable wins over pressed,
 * pressed over focused, and focused over normal.
 */
#include "engine/ui/selectable.h"

#include "engine/time/time.h"
#include "engine/ui/image.h"

namespace eng {

void Selectable::Awake() {
    if (Image* img = gameObject().GetComponent<Image>()) img->raycastTarget = true;
}

Image* Selectable::graphic() const {
    if (Image* img = targetGraphic.Get()) return img;
    return gameObject().GetComponent<Image>();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
}

void Selectable::HoldInput(float seconds) {
    heldUntil_ = Time::realtimeSinceStartup() + static_cast<double>(seconds);
    // A press already begun ends here, and OnPointerDown starts no new one until the time is over.
    pressed_ = false;
}

bool Selectable::InputHeld() const { return Time::realtimeSinceStartup() < heldUntil_; }

void Selectable::SetNormalSprite(std::shared_ptr<const Sprite> sprite) {
    normalSprite_ = std::move(sprite);
    haveNormal_ = true;
    if (Image* img = graphic()) img->sprite = normalSprite_;
}

void Selectable::SwapSprite(Image& img, const std::shared_ptr<const Sprite>& state) {
    if (!focusedSprite && !pressedSprite && !disabledSprite) return;
    // The picture is kept once, before a state picture can replace it. After that a sprite set
    // directly on the image is overwritten at the next swap; SetNormalSprite changes what is kept.
    if (!haveNormal_) {
        normalSprite_ = img.sprite;
        haveNormal_ = true;
    }
    const auto& want = state ? state : normalSprite_;
    if (img.sprite != want) img.sprite = want;
}

void Selectable::LateUpdate() {
    Image* img = graphic();
    if (!img) return;
    if (!interactable_) {
        img->tint = disabledColor;
        SwapSprite(*img, disabledSprite);
    } else if (pressed_) {
        img->tint = pressedColor;
        SwapSprite(*img, pressedSprite);
    } else if (FocusedSelectable() == this) {
        img->tint = focusedColor;
        SwapSprite(*img, focusedSprite);
    } else {
        img->tint = normalColor;
        SwapSprite(*img, nullptr);
    }
}

// Restores the normal look, so no pressed or focused tint stays behind.
void Selectable::OnDisable() {
    pressed_ = false;
    if (Image* img = graphic()) {
        img->tint = normalColor;
        SwapSprite(*img, nullptr);
    }
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = interactable_ && !InputHeld(); }
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

}  // namespace eng
