/*
 * Splits a dialogue text into raw lines and turns one raw line into a speaker and spoken words.
 * Splitting rejects nothing, so a caller must expect ParseLine to give nothing for some lines.
 */
#include "play/cutscenes/dialogue_script.h"

#include <algorithm>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

size_t LeadLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

size_t Utf16Length(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t n = LeadLength(static_cast<unsigned char>(s[i]));
        // A four-byte sequence is a surrogate pair in UTF-16; a stray continuation byte has a
        // length of one here and counts one.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

DialogueScript DialogueScript::parse(std::string_view text) {
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    DialogueScript script;
    size_t start = 0;
    while (true) {
        const size_t lf = text.find('\n', start);
        // A text ending in a line feed leaves a last empty line.
        script.lines.emplace_back(text.substr(start, lf == std::string_view::npos ? lf : lf - start));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return script;
}

std::optional<DialogueLine> DialogueScript::ParseLine(std::string_view line) {
    if (Utf16Length(line) < kShortestLine) return std::nullopt;
    const size_t first = std::min(LeadLength(static_cast<unsigned char>(line[0])), line.size());
    const std::string_view rest = line.substr(first);
    DialogueLine out;
    // The dropped character is out of the search: "1bf:Hi:you" gives the speaker "bf" and the text
    // "Hi:you".
    const size_t colon = rest.find(':');
    if (colon == std::string_view::npos) {
        out.text = std::string(rest);
    } else {
        out.speaker = std::string(rest.substr(0, colon));
        out.text = std::string(rest.substr(colon + 1));
    }
    out.isPlayer = out.speaker == kPlayerSpeaker;
    return out;
}
