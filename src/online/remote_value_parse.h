#pragma once
// Strict readers of remote value texts. Each gives nothing for anything but its one form;
// surrounding ASCII blanks are ignored. Numbers never depend on the process locale.
#include <optional>
#include <string_view>

#include "engine/base/math.h"

// An optional sign and decimal digits, within 32 bits.
std::optional<int> ParseRemoteInt(std::string_view text);
// A decimal number with '.' (an optional sign, digits, fraction, exponent) that is finite as a
// 32-bit float: no NaN, no infinity, nothing beyond the float range.
std::optional<float> ParseRemoteFloat(std::string_view text);
// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" in hexadecimal digits.
std::optional<eng::Color> ParseRemoteColor(std::string_view text);
