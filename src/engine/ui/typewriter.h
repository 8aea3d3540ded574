#pragma once
// Text typed in over time: its visible characters appear in order, evenly (linear, unless an
// ease is set). With rich text the colour tags are not typed as characters: a part shown so far
// keeps its opening tag and gets the closing one, so every step is a text the label draws in
// its colours. A text whose tags are bad is shown as written, so its tags type as characters.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/tween.h"

namespace eng {

class Text;

// Characters that typing reveals: code points outside the tags (with richText).
size_t VisibleCharacters(std::string_view text, bool richText);
// The first `visible` of them, with their tags balanced.
std::string TypedPrefix(std::string_view text, size_t visible, bool richText);

// Starts with an empty text and sets each longer prefix as it is reached; the target decides
// the tween's lifetime as for any tween.
TweenHandle TypeText(std::function<void(const std::string&)> set, std::string text,
                     float duration, bool richText, TweenTarget target);
// Into a UI text, with its own rich-text switch; the target is the label.
TweenHandle TypeText(Text& label, std::string text, float duration);

}  // namespace eng
