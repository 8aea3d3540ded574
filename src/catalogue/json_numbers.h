#pragma once
// JSON numbers from outside files, brought into range: an int is truncated toward zero and
// clamped to int, a float clamped to the finite float range.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

// v must hold a number.
inline int JsonToInt(const nlohmann::json& v) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (v.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(v.get<std::uint64_t>(), kMax));
    if (v.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(v.get<std::int64_t>(), kMin, kMax));
    return static_cast<int>(std::clamp<double>(std::trunc(v.get<double>()), kMin, kMax));
}

inline float JsonToFloat(const nlohmann::json& v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v.get<double>(), -kMax, kMax));
}
