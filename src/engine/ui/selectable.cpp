#include "engine/ui/selectable.h"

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

void Selectable::LateUpdate() {
    Image* img = graphic();
    if (!img) return;
    if (!interactable_)
        img->tint = disabledColor;
    else if (pressed_)
        img->tint = pressedColor;
    else if (FocusedSelectable() == this)
        img->tint = focusedColor;
    else
        img->tint = normalColor;
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Image* img = graphic()) img->tint = normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = interactable_; }
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

}  // namespace eng
