#pragma once
// How big a text is, in canvas units, so that layout knows a label's size. Headless runs use a
// fixed metric (every character half its font size wide, lines 1.25 font sizes apart), so tests
// see the same sizes everywhere; the desktop measures with the font it draws with.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace eng {

class Text;

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of one line of UTF-8 text (no tags, no line breaks).
    virtual float LineWidth(std::string_view utf8, int fontSize, bool bold) = 0;
    virtual float LineHeight(int fontSize, bool bold) = 0;
};

class FixedTextMeasurer final : public TextMeasurer {
public:
    float LineWidth(std::string_view utf8, int fontSize, bool bold) override;
    float LineHeight(int fontSize, bool bold) override;
};

// The measurer in use (the fixed one unless the desktop set another).
TextMeasurer& TextMetrics();
// Null puts the fixed metric back.
void SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer);

// Number of code points of UTF-8 text (a broken byte counts as one).
size_t CodePoints(std::string_view utf8);

// Plain text (no tags) laid into a box: broken at its spaces into lines no wider than `width`,
// at the largest size from `fontSize` down to `smallest` at which it takes at most `maxLines`
// lines. Below that it stays at `smallest`, a word wider than a line on a line of its own.
struct FittedText {
    std::string lines;  // with "\n" where it breaks
    int fontSize = 0;
};
FittedText FitText(std::string_view text, float width, int maxLines, int fontSize, int smallest, bool bold);

// Width and height of a text as it is drawn: its lines, its tags taken out when rich text is on.
Vec2 MeasureText(const Text& text);
Vec2 MeasureText(std::string_view utf8, int fontSize, bool bold);

}  // namespace eng
