#include "core/common_utils.h"

#include <charconv>

#include "engine/anim/animator.h"

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void AppendNumber(std::string& out, int n) {
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}
}  // namespace

bool CommonUtils::HasAnimatorParameter(std::string_view name, const eng::Animator* animator) {
    return animator && animator->FindParameter(name) != nullptr;
}

bool CommonUtils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool CommonUtils::ContainsIgnoreCase(const std::vector<std::string>& texts,
                                     std::string_view text) {
    return ContainsIgnoreCase<std::vector<std::string>>(texts, text);
}

std::string CommonUtils::FormatDuration(int seconds) {
    if (seconds < 0) seconds = 0;
    int d = seconds / 86400;
    int h = seconds / 3600 - 24 * d;
    int m = seconds % 3600 / 60;
    int s = seconds % 60;
    std::string out;
    if (seconds >= 86400) {
        AppendNumber(out, d);
        out += "d ";
    }
    if (h > 0) {
        AppendNumber(out, h);
        out += "h ";
    }
    if (m > 0) {
        AppendNumber(out, m);
        out += "m ";
    }
    AppendNumber(out, s);
    out += "sec";
    return out;
}
