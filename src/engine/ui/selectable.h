#pragma once
// The base of every interactable widget: whether it takes input, the picture it tints for its
// state (normal, focused, pressed, not interactable), and what the keyboard does to it.
#include <memory>

#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_system.h"

namespace eng {

class Image;

class Selectable : public Component, public IPointerHandler {
public:
    // The picture tinted by state; the object's own Image when none is set.
    Ref<Image> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color focusedColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Pictures the graphic shows in a state instead of its own (null: its own, tinted). Its
    // own picture is the one it has when first drawn, or the one given to SetNormalSprite.
    std::shared_ptr<const Sprite> focusedSprite, pressedSprite, disabledSprite;
    void SetNormalSprite(std::shared_ptr<const Sprite> sprite);

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool on);
    // For this many seconds of real time from now, pointers and keys neither press nor click
    // it, while it looks as it does (a screen that has just opened under a busy finger).
    void HoldInput(float seconds);
    bool InputHeld() const;
    bool pressed() const { return pressed_; }

    // Enter or Space while focused.
    virtual void OnSubmit() {}
    // An arrow key while focused; true when the widget used it (a slider moves).
    virtual bool OnMoveKey(int dx, int dy) { return false; }
    // A widget that takes text while it edits keeps every key.
    virtual bool EditingText() const { return false; }
    virtual bool TakesFocusOnPress() const { return false; }
    virtual void OnFocusChanged(bool focused) {}

    void Awake() override;
    void LateUpdate() override;  // applies the tint
    void OnDisable() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

protected:
    Image* graphic() const;

private:
    void SwapSprite(Image& img, const std::shared_ptr<const Sprite>& state);
    bool interactable_ = true;
    bool pressed_ = false;
    double heldUntil_ = 0.0;
    bool haveNormal_ = false;
    std::shared_ptr<const Sprite> normalSprite_;
};

}  // namespace eng
