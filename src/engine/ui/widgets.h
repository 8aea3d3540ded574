#pragma once
// The basic widgets. Each announces what happened through its signals.
//
//   button->onClick.Connect(*this, [this] { Open(); });
//   slider->onValueChanged.Connect(*this, [this](float v) { SetVolume(v); });
#include <string>

#include "engine/object/signal.h"
#include "engine/ui/selectable.h"

namespace eng {

class RectTransform;
class Text;

class Button : public Selectable {
public:
    // Add with Connect, remove with Disconnect, replace with ReplaceClickHandlers.
    Signal<> onClick;
    void ReplaceClickHandlers(Component& owner, std::function<void()> handler);
    // A click, as the pointer or the keyboard makes it (nothing while not interactable).
    void Press();

    void OnPointerClick(const PointerEvent&) override { Press(); }
    void OnSubmit() override { Press(); }
};

class Toggle : public Selectable {
public:
    Signal<bool> onValueChanged;
    Ref<GameObject> checkmark;  // shown while on

    bool isOn() const { return on_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent&) override;
    void OnSubmit() override;
    void LateUpdate() override;

private:
    bool on_ = false;
};

// A horizontal slider from 0 (left) to 1 (right): a press or a drag anywhere on it sets the
// value; the left and right arrows step it while it has the focus.
class Slider : public Selectable, public IDragHandler {
public:
    Signal<float> onValueChanged;
    Ref<RectTransform> fillRect;    // stretched from the left edge to the value
    Ref<RectTransform> handleRect;  // placed at the value
    float keyStep = 0.1f;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    bool OnMoveKey(int dx, int dy) override;
    void LateUpdate() override;

private:
    float value_ = 0;
};

// One line of text to type into: UTF-8, a caret that the arrows, Home and End move, Backspace
// and Delete, paste (Ctrl+V on the desktop). Control characters are dropped. A press or Enter
// starts editing; Enter submits and Escape stops.
class InputField : public Selectable {
public:
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onSubmit;
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;  // shown while the text is empty
    Ref<RectTransform> caretRect;  // shown while editing, placed at the caret
    size_t characterLimit = 0;     // code points; 0: no limit

    const std::string& text() const { return text_; }
    void SetText(std::string text);  // notifies
    void SetTextWithoutNotify(std::string text);
    size_t caret() const { return caret_; }  // byte offset, on a code point boundary
    bool editing() const { return editing_; }
    void BeginEdit();
    void EndEdit();
    // Inserts at the caret, as typing does.
    void Insert(std::string_view utf8);

    bool EditingText() const override { return editing_; }
    bool TakesFocusOnPress() const override { return true; }
    void OnSubmit() override { BeginEdit(); }
    void OnFocusChanged(bool focused) override;
    void OnPointerClick(const PointerEvent&) override { BeginEdit(); }
    void Update() override;
    void LateUpdate() override;

private:
    void Changed();
    std::string text_;
    size_t caret_ = 0;
    bool editing_ = false;
    long long editFrame_ = -1;
};

// Keeps whole, valid UTF-8 sequences of s and drops control characters and broken bytes.
std::string CleanTypedText(std::string_view s);

}  // namespace eng
