/*
 * Turns clicks, submits, drags, move keys and typed characters into widget state, and announces
 * changes through signals. The setters without notify change the state silently; LateUpdate then
 * copies the state onto the linked objects (checkmark, fill, handle, caret), so the picture
 * follows whichever way the state was changed. For text editing, what enters the field passes
 * through CleanTypedText, and the caret moves by whole code points, which keeps byte offsets
 * usable for cutting and measuring.
 */
#include "engine/ui/widgets.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"

namespace eng {

// Drops the handlers of other owners too, not just those that `owner` connected.
void Button::ReplaceClickHandlers(Component& owner, std::function<void()> handler) {
    onClick.DisconnectAll();
    onClick.Connect(owner, std::move(handler));
}

void Button::Press() {
    if (IsInteractable() && isActiveAndEnabled()) onClick.Emit();
}

void Toggle::SetIsOnWithoutNotify(bool on) { on_ = on; }
void Toggle::SetIsOn(bool on) {
    // Setting the same value again is silent, so a handler that writes the value back does not set
    // off another round of signals.
    if (on == on_) return;
    on_ = on;
    onValueChanged.Emit(on_);
}
void Toggle::OnPointerClick(const PointerEvent&) { OnSubmit(); }
void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!on_);
}
void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (GameObject* c = checkmark.Get(); c && c->activeSelf() != on_) c->SetActive(on_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp01(v); }
void Slider::SetValue(float v) {
    v = Clamp01(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Emit(value_);
}

// The pointer's place along the area becomes the value: with the area at x 100 and 200 wide, a
// pointer at 150 gives 0.25. A pointer past either end is clamped by SetValue.
void Slider::OnDrag(const PointerEvent& e) {
    if (!IsInteractable()) return;
    // Over the stretch the knob travels (the handle's parent, inset so that the knob stays
    // inside at both ends), so the knob stays under the pointer.
    const RectTransform* h = handleRect.Get();
    const GameObject* area = h && h->gameObject().parent() ? h->gameObject().parent() : &gameObject();
    const UiNode* n = UiLayout::Shared().NodeOf(area);
    // Without a laid-out node or any width there is nothing to divide by, so the value stays.
    if (!n || n->rect.w <= 0.0f) return;
    SetValue((e.position.x - n->rect.x) / n->rect.w);
}

// Vertical moves are refused with false. A horizontal one returns true even when the clamp leaves
// the value alone; from 0.95 a step of 0.1 gives 1.
bool Slider::OnMoveKey(int dx, int) {
    if (dx == 0) return false;
    SetValue(value_ + keyStep * static_cast<float>(dx));
    return true;
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // The anchors span the share from 0 to the value and sizeDelta is zero, so the parent's width
    // alone decides the fill's width. The z of the position is kept.
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {value_, 1};
        f->sizeDelta = {0, 0};
        f->anchoredPosition = {0, 0, f->anchoredPosition.z};
        f->pivot = {0, 0.5f};
    }
    if (RectTransform* h = handleRect.Get()) {
        h->anchorMin = {value_, 0};
        h->anchorMax = {value_, 1};
        h->anchoredPosition = {0, 0, h->anchoredPosition.z};
    }
}

namespace {

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
    // both fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

// Steps back over continuation bytes (10xxxxxx) to the lead byte: from the end of a two-byte
// letter at offset 2 it returns 0.
size_t PrevBoundary(const std::string& s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

size_t NextBoundary(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

std::string CleanTypedText(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = SequenceLength(c);
        bool ok = n > 0 && i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // Only one byte is skipped after a failure, so good text right behind a broken sequence
        // survives: E2 82 41 loses E2, then 82, and keeps the A.
        if (!ok) {
            ++i;
            continue;
        }
        if (!(n == 1 && (c < 0x20 || c == 0x7F))) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

// The caret goes to the end because its old offset may lie past the new text or inside a
// character.
void InputField::SetTextWithoutNotify(std::string t) {
    text_ = CleanTypedText(t);
    caret_ = text_.size();
}
void InputField::SetText(std::string t) {
    SetTextWithoutNotify(std::move(t));
    Changed();
}
void InputField::Changed() {
    if (Text* tc = textComponent.Get()) tc->text = text_;
    onValueChanged.Emit(text_);
}

void InputField::BeginEdit() {
    if (!IsInteractable()) return;
    if (FocusedSelectable() != this) SetFocus(this);
    // A second press while editing leaves the caret where it is.
    if (editing_) return;
    editing_ = true;
    editFrame_ = Time::frameCount();
    caret_ = text_.size();
}
void InputField::EndEdit() { editing_ = false; }
// Losing the focus ends editing but does not emit onSubmit; the text typed so far stays.
void InputField::OnFocusChanged(bool focused) {
    if (!focused) editing_ = false;
}

void InputField::Insert(std::string_view utf8) {
    std::string add = CleanTypedText(utf8);
    if (characterLimit > 0) {
        const size_t have = CodePoints(text_);
        // Returning here also keeps the unsigned subtraction below from wrapping when the text is
        // already over the limit.
        if (have >= characterLimit) return;
        size_t keep = 0, cps = 0;
        while (keep < add.size() && cps < characterLimit - have) {
            // Counts code points but advances in bytes, so the cut never splits a character: with
            // a limit of 5 and 3 present, the first 2 code points of the addition are kept.
            keep = NextBoundary(add, keep);
            ++cps;
        }
        add.resize(keep);
    }
    if (add.empty()) return;
    text_.insert(caret_, add);
    caret_ += add.size();
    Changed();
}

void InputField::Update() {
    // The frame that began the edit is skipped; otherwise the same Return press that opened the
    // field would submit it at once.
    if (!editing_ || Time::frameCount() == editFrame_) return;
    if (FocusedSelectable() != this) {
        editing_ = false;
        return;
    }
    if (!Input::inputString().empty()) Insert(Input::inputString());
    if (Input::GetKeyDown(Key::Backspace) && caret_ > 0) {
        const size_t from = PrevBoundary(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed();
    }
    if (Input::GetKeyDown(Key::Delete) && caret_ < text_.size()) {
        text_.erase(caret_, NextBoundary(text_, caret_) - caret_);
        Changed();
    }
    if (Input::GetKeyDown(Key::LeftArrow)) caret_ = PrevBoundary(text_, caret_);
    if (Input::GetKeyDown(Key::RightArrow)) caret_ = NextBoundary(text_, caret_);
    if (Input::GetKeyDown(Key::Home)) caret_ = 0;
    if (Input::GetKeyDown(Key::End)) caret_ = text_.size();
    if (Input::GetKeyDown(Key::Return)) {
        // Cleared before the signal, so a handler that calls BeginEdit can start a new edit.
        editing_ = false;
        onSubmit.Emit(text_);
    }
    if (Input::GetKeyDown(Key::Escape)) editing_ = false;
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Text* tc = textComponent.Get();
    if (tc) {
        tc->richText = false;  // typed text shows as typed
        if (tc->text != text_) tc->text = text_;
    }
    if (GameObject* p = placeholder.Get(); p && p->activeSelf() != text_.empty()) p->SetActive(text_.empty());
    if (RectTransform* c = caretRect.Get()) {
        if (c->gameObject().activeSelf() != editing_) c->gameObject().SetActive(editing_);
        if (editing_ && tc) {
            // The caret stands at the measured width of the text before it, so size and boldness
            // must match those of the text component.
            const float x = MeasureText(std::string_view(text_).substr(0, caret_), tc->fontSize, tc->bold).x;
            c->anchorMin = c->anchorMax = {0, 0.5f};
            c->anchoredPosition = {x, 0, c->anchoredPosition.z};
        }
    }
}

}  // namespace eng
