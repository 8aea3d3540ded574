#include "engine/ui/text_metrics.h"

#include <algorithm>
#include <string>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace eng {

namespace {
std::unique_ptr<TextMeasurer>& Slot() {
    static std::unique_ptr<TextMeasurer> m = std::make_unique<FixedTextMeasurer>();
    return m;
}
}  // namespace

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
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
