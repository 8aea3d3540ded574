#pragma once
// Colour tags in UI texts: "<color=#RRGGBB>part</color>" shows the part in that colour. A text
// whose tags do not pair up exactly (unclosed, nested, stray closing tag, not six hex digits)
// is shown as written, tags and all, so a typo never hides words.
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace eng {

struct TextRun {
    std::string_view text;  // a view into the parsed string
    Color color;
};

// Splits text into runs, in order, coloured by their tag or by `base`; the alpha of `base`
// applies to every run. `out` is cleared first (kept for its capacity). Returns false when the
// text held a bad tag: `out` is then one run of the whole text in `base`.
bool ParseRichText(std::string_view text, Color base, std::vector<TextRun>& out);

// The text without its tags (the text itself when a tag is bad), appended to `out`.
void StripRichText(std::string_view text, std::string& out);

}  // namespace eng
