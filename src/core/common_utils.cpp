/*
 * Small helpers for text comparison, countdown text, animator parameters and bounded addition,
 * none of which keeps state between calls.
 */
#include "core/common_utils.h"

#include <algorithm>
#include <climits>

#include "core/string_utils.h"
#include "engine/anim/animator.h"

bool CommonUtils::HasAnimatorParameter(std::string_view name, const eng::Animator* animator) {
    return animator && animator->FindParameter(name) != nullptr;
}

bool CommonUtils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return StringUtils::EqualsAsciiIgnoreCase(a, b);
}

bool CommonUtils::ContainsIgnoreCase(const std::vector<std::string>& texts,
                                     std::string_view text) {
    // The explicit template argument selects the template; a plain call would pick this overload
    // again and recurse without end.
    return ContainsIgnoreCase<std::vector<std::string>>(texts, text);
}

std::string CommonUtils::FormatDuration(int seconds) {
    if (seconds < 0) seconds = 0;
    // 93784 seconds give d = 1, h = 26 - 24 = 2, m = 184 / 60 = 3 and s = 4, while 86400 gives "1d
    // 0sec".
    int d = seconds / 86400;
    int h = seconds / 3600 - 24 * d;
    int m = seconds % 3600 / 60;
    int s = seconds % 60;
    std::string out;
    if (seconds >= 86400) {
        out += StringUtils::ToText(d);
        out += "d ";
    }
    if (h > 0) {
        out += StringUtils::ToText(h);
        out += "h ";
    }
    if (m > 0) {
        out += StringUtils::ToText(m);
        out += "m ";
    }
    out += StringUtils::ToText(s);
    out += "sec";
    return out;
}

// The sum is formed in long long, where two ints cannot overflow: INT_MAX + 1 gives INT_MAX.
int CommonUtils::AddClamped(int a, int b) {
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}
