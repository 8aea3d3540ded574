#pragma once
// Text helpers: score formatting and stripping Vietnamese diacritics for search.
#include <string>
#include <string_view>

class StringUtils {
public:
    // Rounded (half away from zero) to a whole number, digits grouped in threes, "-" in front of
    // negatives: 1234567 -> "1 234 567", 0 -> "0". The groups are parted by a narrow no-break
    // space, which no reader takes for a decimal point, as "1.234" or "1,234" could be.
    static constexpr const char* kGroupSeparator = "\u202F";
    static std::string getNumberDot(double number);

    // Every precomposed Vietnamese letter with a diacritic, lower or upper case, by its base
    // letter (đ -> d, Ấ -> A); decomposed letters and all other characters stay.
    static std::string ConvertStringToUnUnicode(std::string_view text);

    // Canonical decomposition, combining marks U+0300..U+036F removed, then đ -> d, Đ -> D.
    static std::string convertToUnSign3(std::string_view text);

    // Unicode canonical composition (NFC); text that is not UTF-8 comes back as it was.
    static std::string ToNfc(std::string_view text);
    // Every letter in its simple lower-case form; malformed bytes stay as they are.
    static std::string ToLowerUtf8(std::string_view text);
    // Every letter in its simple upper-case form ("nguyễn" -> "NGUYỄN"), combining marks kept;
    // malformed bytes stay as they are, so a character is never split.
    static std::string ToUpperUtf8(std::string_view text);

    // Plain decimal, independent of the locale; a float in the shortest form that reads back
    // the same (0.1f -> "0.1").
    static std::string ToText(int n);
    static std::string ToText(float v);

    // Equal when ASCII letters are folded to lower case; the locale plays no part.
    static bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b);
};
