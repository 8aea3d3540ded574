/*
 * Cuts a text into coloured views in one pass from left to right, without copying characters. The
 * first bad tag discards the runs gathered so far and yields the whole text instead, which the
 * stripping function relies on as well.
 */
#include "engine/ui/rich_text.h"

#include <string>

namespace eng {

namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour of an opening tag at the start of s ("<color=#RRGGBB>"), or false.
bool OpenTag(std::string_view s, Color& c) {
    // The 7 covers six digits and the '>'; testing the length first keeps the indexing below in
    // range.
    if (s.size() < kOpen.size() + 7 || s.substr(0, kOpen.size()) != kOpen ||
        s[kOpen.size() + 6] != '>')
        return false;
    float ch[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = Hex(s[kOpen.size() + 2 * i]), lo = Hex(s[kOpen.size() + 2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Alpha is kept from the colour passed in, which the caller sets to base.
    c = {ch[0], ch[1], ch[2], c.a};
    return true;
}

}  // namespace

bool ParseRichText(std::string_view text, Color base, std::vector<TextRun>& out) {
    out.clear();
    auto bad = [&] {
        out.clear();
        out.push_back({text, base});
        return false;
    };
    size_t i = 0, plainStart = 0;
    while (i < text.size()) {
        const size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) break;
        const std::string_view rest = text.substr(lt);
        if (rest.starts_with(kClose)) return bad();  // closes nothing
        // Matches less than the full opening tag, so "<color=red>" counts as a bad tag and not as
        // plain text.
        if (!rest.starts_with("<color")) {
            // plainStart stays behind, so the '<' remains part of the plain run.
            i = lt + 1;  // a '<' of the text itself
            continue;
        }
        Color c = base;
        if (!OpenTag(rest, c)) return bad();
        const size_t bodyStart = lt + kOpen.size() + 7;
        const size_t close = text.find(kClose, bodyStart);
        if (close == std::string_view::npos) return bad();
        const std::string_view body = text.substr(bodyStart, close - bodyStart);
        if (body.find("<color") != std::string_view::npos) return bad();  // nested
        if (lt > plainStart) out.push_back({text.substr(plainStart, lt - plainStart), base});
        if (!body.empty()) out.push_back({body, c});
        // "a<color=#FF0000>b</color>c" has now given "a" and "b"; "c" follows after the loop.
        i = plainStart = close + kClose.size();
    }
    if (plainStart < text.size()) out.push_back({text.substr(plainStart), base});
    return true;
}

void StripRichText(std::string_view text, std::string& out) {
    thread_local std::vector<TextRun> runs;
    // The result can be ignored: after a bad tag the single run is the whole text.
    ParseRichText(text, {}, runs);
    for (const TextRun& r : runs) out.append(r.text);
}

}  // namespace eng
