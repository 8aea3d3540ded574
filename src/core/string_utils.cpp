/*
 * Formats numbers and rewrites or compares UTF-8 text. The case and mark-removing functions pass a
 * callback to MapCodePoints, which walks the text one code point at a time. ToNfc and
 * convertToUnSign3 first give the whole string to utf8proc_map, which refuses malformed UTF-8, so
 * each has its own fallback. The only shared state is the letter table, built once and then just
 * read.
 */
#include "core/string_utils.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Lower-case letters with a diacritic and their base letters; upper case follows from these.
constexpr std::pair<std::u32string_view, char> kVietnameseLetters[] = {
    {U"áàảãạâấầẩẫậăắằẳẵặ", 'a'}, {U"đ", 'd'},           {U"éèẻẽẹêếềểễệ", 'e'}, {U"íìỉĩị", 'i'},
    {U"óòỏõọôốồổỗộơớờởỡợ", 'o'}, {U"úùủũụưứừửữự", 'u'}, {U"ýỳỷỹỵ", 'y'},
};

// Sorted (code point, replacement) pairs: the 67 letters and their 67 upper-case forms.
const std::vector<std::pair<char32_t, char>>& LetterTable() {
    static const std::vector<std::pair<char32_t, char>> table = [] {
        std::vector<std::pair<char32_t, char>> t;
        for (const auto& [letters, base] : kVietnameseLetters) {
            for (char32_t c : letters) {
                t.emplace_back(c, base);
                // Both cases share one base: U+0111 is stored with 'd', and its upper case U+0110
                // with 'D'.
                t.emplace_back(
                    static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))),
                    static_cast<char>(base - 'a' + 'A'));
            }
        }
        // ConvertStringToUnUnicode searches this table by halving, which needs code point order;
        // the loops above add entries grouped by base letter.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

void AppendUtf8(std::string& out, utf8proc_int32_t cp) {
    utf8proc_uint8_t buf[4];
    utf8proc_ssize_t n = utf8proc_encode_char(cp, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// Calls f(code point) for each well-formed code point and copies malformed bytes as they are.
template <typename F>
std::string MapCodePoints(std::string_view text, F&& f) {
    std::string out;
    out.reserve(text.size());
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        // A malformed byte is copied and skipped alone, so decoding resumes at the next byte and
        // the loop always advances. For bytes 61 FF 62, f sees 'a' and 'b', and FF passes through
        // between them.
        if (n <= 0) {
            out.push_back(static_cast<char>(*p));
            n = 1;
        } else {
            f(out, cp);
        }
        p += n;
        left -= n;
    }
    return out;
}

bool IsCombiningDiacritic(utf8proc_int32_t cp) {
    return cp >= 0x0300 && cp <= 0x036F;
}

void AppendStripped(std::string& out, utf8proc_int32_t cp) {
    if (IsCombiningDiacritic(cp)) return;
    // The barred d has no canonical decomposition, so it arrives here whole and needs its own
    // mapping.
    if (cp == 0x0111)
        cp = 'd';
    else if (cp == 0x0110)
        cp = 'D';
    AppendUtf8(out, cp);
}

}  // namespace

std::string StringUtils::getNumberDot(double number) {
    double rounded = std::round(number);
    constexpr double kLimit = 9.2e18;  // inside int64
    // Converting an out-of-range double to an integer is undefined, so infinities are clamped to
    // the limit. NaN becomes 0 first, because clamp would let it through.
    rounded = std::clamp(std::isnan(rounded) ? 0.0 : rounded, -kLimit, kLimit);
    long long whole = static_cast<long long>(rounded);
    unsigned long long magnitude = whole < 0 ? 0ull - static_cast<unsigned long long>(whole)
                                             : static_cast<unsigned long long>(whole);
    std::string digits = std::to_string(magnitude);
    std::string out;
    if (whole < 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where the digits left are a multiple of three: 1234567 gets one at i =
        // 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += kGroupSeparator;
        out.push_back(digits[i]);
    }
    return out;
}

std::string StringUtils::ConvertStringToUnUnicode(std::string_view text) {
    const auto& table = LetterTable();
    return MapCodePoints(text, [&](std::string& out, utf8proc_int32_t cp) {
        auto it = std::lower_bound(table.begin(), table.end(), static_cast<char32_t>(cp),
                                   [](const auto& entry, char32_t c) { return entry.first < c; });
        // lower_bound may stop at the next larger letter or at the end, so the match must be
        // confirmed. Letters outside the table, such as ñ, stay as they are.
        if (it != table.end() && it->first == static_cast<char32_t>(cp))
            out.push_back(it->second);
        else
            AppendUtf8(out, cp);
    });
}

std::string StringUtils::ToNfc(std::string_view text) {
    utf8proc_uint8_t* out = nullptr;
    const utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &out,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // Text that cannot be composed is returned unchanged.
    if (n < 0) return std::string(text);
    std::string composed(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
    // utf8proc_map allocates the result with malloc and leaves the caller to free it.
    std::free(out);
    return composed;
}

std::string StringUtils::ToLowerUtf8(std::string_view text) {
    return MapCodePoints(text, [](std::string& out, utf8proc_int32_t cp) {
        AppendUtf8(out, utf8proc_tolower(cp));
    });
}

std::string StringUtils::ToUpperUtf8(std::string_view text) {
    return MapCodePoints(text, [](std::string& out, utf8proc_int32_t cp) {
        AppendUtf8(out, utf8proc_toupper(cp));
    });
}

// Decomposes, then drops the marks: ế becomes e, U+0302, U+0301, and only e is kept. Unlike the
// table lookup, this also turns ñ into n.
std::string StringUtils::convertToUnSign3(std::string_view text) {
    utf8proc_uint8_t* decomposed = nullptr;
    utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &decomposed,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE));
    if (n >= 0) {
        // This view points into the utf8proc buffer, so the stripped copy must be finished before
        // the free below.
        std::string_view nfd(reinterpret_cast<const char*>(decomposed),
                             static_cast<std::size_t>(n));
        std::string out = MapCodePoints(nfd, AppendStripped);
        std::free(decomposed);
        return out;
    }
    // Malformed UTF-8: decompose what is well formed, keep the other bytes.
    return MapCodePoints(text, [](std::string& out, utf8proc_int32_t cp) {
        utf8proc_int32_t parts[8];
        int last = 0;
        utf8proc_ssize_t count = utf8proc_decompose_char(cp, parts, 8, UTF8PROC_DECOMPOSE, &last);
        // A count above 8 means the parts did not fit, so the code point is handled undivided.
        if (count <= 0 || count > 8) {
            AppendStripped(out, cp);
            return;
        }
        for (utf8proc_ssize_t i = 0; i < count; ++i) AppendStripped(out, parts[i]);
    });
}

std::string StringUtils::ToText(int n) {
    // The longest int, -2147483648, takes 11 characters. to_chars writes no terminator, so the
    // returned pointer marks the end.
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

std::string StringUtils::ToText(float v) {
    // Gives the shortest text that reads back as the same float, whatever the locale: 0.1f becomes
    // "0.1".
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

bool StringUtils::EqualsAsciiIgnoreCase(std::string_view a, std::string_view b) {
    // Only A to Z are folded, so É and é still differ.
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Equal sizes also keep b[i] in range in the loop.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
