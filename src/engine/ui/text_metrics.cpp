/*
 * Measures and breaks UI text through one replaceable measurer, which Slot holds for the whole
 * program. FitText and MeasureText ask TextMetrics for it, so replacing it changes their results
 * from the next call on. The form that takes a Text strips its tags first and hands plain text to
 * the other.
 */
#include "engine/ui/text_metrics.h"

#include <algorithm>
#include <string>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace eng {

namespace {
// Built at first use and never left null, since SetTextMeasurer turns null into a fixed one. A
// reference taken from TextMetrics is good only until the next SetTextMeasurer.
std::unique_ptr<TextMeasurer>& Slot() {
    static std::unique_ptr<TextMeasurer> m = std::make_unique<FixedTextMeasurer>();
    return m;
}
}  // namespace

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    // Continuation bytes (10xxxxxx) are not counted: the two bytes C3 A9 of "é" give 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

namespace {
// Breaks at spaces into lines within the width; how many lines that took.
int BreakLines(std::string_view text, float width, int size, bool bold, std::string* out) {
    out->clear();
    int lines = 0;
    std::string line;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && TextMetrics().LineWidth(longer, size, bold) > width) {
            *out += (lines++ ? "\n" : "") + line;
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
    }
    if (!line.empty()) *out += (lines++ ? "\n" : "") + line;
    return lines;
}
}  // namespace

FittedText FitText(std::string_view text, float width, int maxLines, int fontSize, int smallest, bool bold) {
    FittedText fit;
    smallest = std::max(1, std::min(smallest, fontSize));
    // With the fixed metric, "aa bb" in width 20, one line, sizes 10 down to 8: at 25 and 22.5
    // wide it breaks into two lines, at size 8 it is 20 wide and fits.
    for (int size = fontSize; size >= smallest; --size) {
        fit.fontSize = size;
        const int lines = BreakLines(text, width, size, bold, &fit.lines);
        bool fits = lines <= maxLines;
        // The line count alone is not enough: BreakLines never splits a word, so a single one
        // wider than the box still counts as one line.
        for (size_t from = 0; fits && from <= fit.lines.size();) {
            size_t end = fit.lines.find('\n', from);
            if (end == std::string::npos) end = fit.lines.size();
            fits = TextMetrics().LineWidth(std::string_view(fit.lines).substr(from, end - from), size, bold) <= width;
            from = end + 1;
        }
        if (fits) break;
    }
    return fit;
}

float FixedTextMeasurer::LineWidth(std::string_view utf8, int fontSize, bool) {
    return static_cast<float>(CodePoints(utf8)) * static_cast<float>(fontSize) * 0.5f;
}
float FixedTextMeasurer::LineHeight(int fontSize, bool) {
    return static_cast<float>(fontSize) * 1.25f;
}

TextMeasurer& TextMetrics() { return *Slot(); }
void SetTextMeasurer(std::unique_ptr<TextMeasurer> m) {
    Slot() = m ? std::move(m) : std::make_unique<FixedTextMeasurer>();
}

Vec2 MeasureText(std::string_view s, int fontSize, bool bold) {
    if (s.empty() || fontSize <= 0) return {0, 0};
    TextMeasurer& m = TextMetrics();
    float w = 0;
    int lines = 0;
    for (size_t start = 0;;) {
        const size_t nl = s.find('\n', start);
        // On the last line nl is npos, and substr cuts the oversized length at the end of the
        // text. "a\n" counts as two lines, the second empty.
        w = std::max(w, m.LineWidth(s.substr(start, nl - start), fontSize, bold));
        ++lines;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return {w, m.LineHeight(fontSize, bold) * static_cast<float>(lines)};
}

Vec2 MeasureText(const Text& t) {
    if (!t.richText || t.text.find('<') == std::string::npos)
        return MeasureText(t.text, t.fontSize, t.bold);
    thread_local std::string plain;
    plain.clear();
    StripRichText(t.text, plain);
    return MeasureText(plain, t.fontSize, t.bold);
}

}  // namespace eng
