/*
 * Each parser trims its text and then demands that the conversion use up all that is left, so
 * "12px" gives nullopt rather than 12. Numbers pass through WithoutPlus and then Whole, while
 * colours go to ParseHtmlColor.
 */
#include "online/remote_value_parse.h"

#include <charconv>
#include <cmath>

#include "core/game_constants.h"

namespace {

// Returns a view into the caller's text, not a copy. A text of blanks only comes back empty, which
// Whole then refuses because from_chars finds no digits.
std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Drops a leading '+' (from_chars takes only '-'); nothing when a second sign follows.
std::optional<std::string_view> WithoutPlus(std::string_view text) {
    if (text.empty() || text.front() != '+') return text;
    text.remove_prefix(1);
    // Without this check "+-5" would lose its plus and be read as -5. A lone "+" is refused here
    // too.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    return text;
}

template <typename T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ec catches a missing or out-of-range number, such as 99999999999 for an int; ptr catches
    // leftovers, such as "3.5" read as an int, which stops at the '.'.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseRemoteInt(std::string_view text) {
    const auto digits = WithoutPlus(Trimmed(text));
    if (!digits) return std::nullopt;
    return Whole<int>(*digits);
}

std::optional<float> ParseRemoteFloat(std::string_view text) {
    const auto number = WithoutPlus(Trimmed(text));
    if (!number) return std::nullopt;
    // from_chars reads "inf" and "nan" too; those are refused here.
    const auto value = Whole<float>(*number);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<eng::Color> ParseRemoteColor(std::string_view text) {
    text = Trimmed(text);
    eng::Color colour;
    if (!ParseHtmlColor(text, &colour)) return std::nullopt;  // "#RGB[A]", "#RRGGBB[AA]" or a name
    return colour;
}
