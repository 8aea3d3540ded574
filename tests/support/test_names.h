#pragma once
// Names of parameterised cases from what the case is, the same in every build: "a strip past
// the top" -> "a_strip_past_the_top".
#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

inline std::string CaseName(std::string_view text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "none" : name;
}

}  // namespace test_support
