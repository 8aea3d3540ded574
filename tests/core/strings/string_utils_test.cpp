/*
 * Checks the text helpers against tables of UTF-8 input and expected output: two ways of stripping
 * Vietnamese marks, upper-casing, and grouping digits. The two strippers disagree on some input:
 * the table-based one leaves decomposed letters and "ç" as they are, while the decomposing one
 * reduces both to plain letters. The text helpers pass malformed bytes through unchanged. Number
 * grouping gives the same result whatever the global locale.
 */
#include <gtest/gtest.h>

#include <climits>
#include <locale>

#include "core/string_utils.h"

namespace {

TEST(StringUtilsTest, TableStripperReplacesPrecomposedVietnameseLetters) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Literals such as "\xFF" "a\xC3" are written in two pieces because a hex escape takes in all
    // hex digits that follow, and "a" is one.
    const Case cases[] = {
        {"Bài hát", "Bai hat"},
        {"", ""},
        {"Plain text, 123 !?", "Plain text, 123 !?"},
        {"Tiếng Việt", "Tieng Viet"},
        {"ĐẤT NƯỚC ỨNG DỤNG", "DAT NUOC UNG DUNG"},
        {"đường", "duong"},
        // Every lower-case letter of the table, then every upper-case form.
        {"áàảãạâấầẩẫậăắằẳẵặ đ éèẻẽẹêếềểễệ íìỉĩị óòỏõọôốồổỗộơớờởỡợ úùủũụưứừửữự ýỳỷỹỵ",
         "aaaaaaaaaaaaaaaaa d eeeeeeeeeee iiiii ooooooooooooooooo uuuuuuuuuuu yyyyy"},
        {"ÁÀẢÃẠÂẤẦẨẪẬĂẮẰẲẴẶ Đ ÉÈẺẼẸÊẾỀỂỄỆ ÍÌỈĨỊ ÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢ ÚÙỦŨỤƯỨỪỬỮỰ ÝỲỶỸỴ",
         "AAAAAAAAAAAAAAAAA D EEEEEEEEEEE IIIII OOOOOOOOOOOOOOOOO UUUUUUUUUUU YYYYY"},
        {"a\xCC\x81", "a\xCC\x81"},  // decomposed: unchanged
        {"ç ñ ü ø 日本 🎵", "ç ñ ü ø 日本 🎵"},  // not in the table
        {"\xFF" "à\xC3", "\xFF" "a\xC3"},  // malformed bytes are kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(c.in), c.out) << c.in;
}

TEST(StringUtilsTest, DecomposingStripperRemovesCombiningMarks) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "ế" splits into "e" and two marks, which are dropped. "Đ" has no Unicode decomposition yet
    // must become "D", so it needs a rule of its own; "ø" has none either and stays.
    const Case cases[] = {
        {"Tiếng Việt", "Tieng Viet"},
        {"ĐẤT nước", "DAT nuoc"},
        {"", ""},
        {"a\xCC\x81" "e\xCC\x82\xCC\x81", "ae"},  // already decomposed
        {"ç ñ Ü", "c n U"},
        {"ø 日本", "ø 日本"},  // no decomposition
        {"\xFF" "é", "\xFF" "e"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtils::convertToUnSign3(c.in), c.out) << c.in;
}

TEST(StringUtilsTest, UpperCaseKeepsEveryCharacterWhole) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Case is mapped by whole character: "ễ" takes several bytes, which a byte-by-byte toupper
    // would not turn into "Ễ". Combining marks have no case, so they pass through in place.
    const Case cases[] = {
        {"Nova Reyes", "NOVA REYES"},
        {"", ""},
        {"Nguyễn Thị Mỹ Đức", "NGUYỄN THỊ MỸ ĐỨC"},
        {"ươ ắ ự ỹ", "ƯƠ Ắ Ự Ỹ"},
        {"ĐẤT NƯỚC", "ĐẤT NƯỚC"},  // already upper case
        {"e\xCC\x82\xCC\x81m", "E\xCC\x82\xCC\x81M"},  // decomposed: marks stay on the letter
        {"ç ñ ü ø 日本 🎵 123", "Ç Ñ Ü Ø 日本 🎵 123"},
        {"\xFF" "à\xC3", "\xFF" "À\xC3"},  // malformed bytes are kept, not split into more
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtils::ToUpperUtf8(c.in), c.out) << c.in;
}

// Groups are parted by a narrow space: "1.234" or "1,234" could be read as a decimal.
TEST(StringUtilsTest, NumberDotGroupsDigitsInThrees) {
    struct Case {
        double in;
        const char* out;
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A value that rounds to zero
    // loses its sign, so -0.4 gives "0". The sign is no part of a group, as -999 shows. INT_MIN
    // has no positive counterpart in int, so its digits cannot be had by negating it as an int.
    const Case cases[] = {
        {0, "0"},         {7, "7"},           {999, "999"},           {1000, "1\u202F000"},
        {1234567, "1\u202F234\u202F567"},      {-1234, "-1\u202F234"},   {-999, "-999"},
        {2.5, "3"},       {-2.5, "-3"},       {1234.49, "1\u202F234"},  {-0.4, "0"},
        {100000, "100\u202F000"},              {INT_MAX, "2\u202F147\u202F483\u202F647"},
        {INT_MIN, "-2\u202F147\u202F483\u202F648"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtils::getNumberDot(c.in), c.out) << c.in;
}

// A process locale that groups with "," must not change the separator.
TEST(StringUtilsTest, NumberDotIgnoresTheProcessLocale) {
    struct CommaGroups : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        char do_decimal_point() const override { return '.'; }
        // The byte has the value 3, meaning groups of three digits; it is not the character "3".
        std::string do_grouping() const override { return "\3"; }
    };
    // The new locale takes ownership of the facet, so it is not deleted here. The returned former
    // locale is put back before the check, so that later tests are unaffected.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaGroups));
    const std::string text = StringUtils::getNumberDot(1234567.0);
    std::locale::global(previous);
    EXPECT_EQ(text, "1\u202F234\u202F567");
}

}  // namespace
