// The strict readers of remote values: what each accepts, and that no locale changes them.
#include "online/remote_value_parse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <sstream>

namespace {

// Covers both ends of the 32-bit range and the first value past each. Spaces and tabs around the
// number are accepted, but not inside it, and one sign at most.
TEST(RemoteValueParse, IntsAreSignedDecimalDigitsWithin32Bits) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    const Case cases[] = {
        {"42", 42},           {" -7\t", -7},       {"+5", 5},
        {"0", 0},             {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},   {"-2147483649", {}}, {"99999999999", {}},
        {"2.5", {}},          {"1e3", {}},         {"0x10", {}},
        {"", {}},             {"  ", {}},          {"abc", {}},
        {"12abc", {}},        {"+-1", {}},         {"--1", {}},
        {"+", {}},            {"-", {}},           {"- 1", {}},
        {"1 2", {}},          {"\xd9\xa3", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRemoteInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(RemoteValueParse, FloatsAreFiniteDecimalNumbersWithAPoint) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // 3.4e38 still fits a float and 1e39 does not; the latter is refused, not turned into
    // infinity.
    const Case cases[] = {
        {"0.175", 0.175f}, {"-2.9", -2.9f},   {"+1.5", 1.5f},  {" 8 ", 8.0f},
        {"1e3", 1000.0f},  {".5", 0.5f},      {"3.4e38", 3.4e38f},
        {"1e39", {}},      {"-1e39", {}},     {"NaN", {}},     {"nan", {}},
        {"inf", {}},       {"-inf", {}},      {"infinity", {}}, {"0,175", {}},
        {"abc", {}},       {"", {}},          {"1.5f", {}},    {"0x1p3", {}},
        {"+-1", {}},       {"1..2", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRemoteFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(RemoteValueParse, ColoursAreHexadecimalInFourLengthsOrANamedColour) {
    struct Case {
        const char* text;
        std::optional<eng::Color> value;
    };
    // Short forms double each digit, so the 8 in #0F08 becomes hexadecimal 88, or 136 of 255. In
    // the long form 80 is 128. Without alpha digits the colour is opaque. Names ignore case and
    // outer spaces, but hexadecimal digits need the leading #.
    const Case cases[] = {
        {"#FFF", eng::Color{1, 1, 1, 1}},
        {"#0F08", eng::Color{0, 1, 0, 136.0f / 255}},
        {"#A0DDFF", eng::Color{160.0f / 255, 221.0f / 255, 1, 1}},
        {"#ff000080", eng::Color{1, 0, 0, 128.0f / 255}},
        {"red", eng::Color{1, 0, 0, 1}},   {" White ", eng::Color{1, 1, 1, 1}},
        {"no such colour", {}}, {"FF0000", {}},  {"#12345", {}},
        {"#GG0000", {}}, {"#", {}},      {"", {}},        {"#FF00001", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRemoteColor(c.text), c.value) << '"' << c.text << '"';
}

// A global locale whose decimal mark is a comma.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(RemoteValueParse, ACommaDecimalLocaleChangesNothing) {
    // The locale takes ownership of the facet, so nothing deletes it here. A locale built this way
    // has no name, so making it global leaves the C locale alone; that needs the setlocale call
    // below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Where the system has a comma-decimal C locale, use it as well.
    const char* c = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A stream takes the global locale when it is constructed, so it must be made after the
    // change.
    std::ostringstream shown;
    shown << 0.5;
    EXPECT_EQ(shown.str(), "0,5");  // the locale is in force
    EXPECT_EQ(ParseRemoteFloat("0.175"), 0.175f);
    EXPECT_EQ(ParseRemoteFloat("0,175"), std::nullopt);
    std::locale::global(previous);
    // A null result means setlocale changed nothing, so there is nothing to put back.
    if (c) std::setlocale(LC_ALL, "C");
}

}  // namespace
