#pragma once
// Float to int, and sums, for the play's counts and scores.
#include <climits>

// Truncated toward zero and kept within ±limit, so a strange value cannot overflow; NaN gives
// 0. limit is a whole number no larger than 2147483520, the largest float below 2^31.
inline int TruncClamped(float v, float limit) {
    if (!(v == v)) return 0;
    if (v >= limit) return static_cast<int>(limit);
    if (v <= -limit) return -static_cast<int>(limit);
    return static_cast<int>(v);
}

// a + b kept within int: a play long enough to pass the largest int stays there.
inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// One more, up to the largest int.
inline void CountUp(int& v) { v = SaturatingAdd(v, 1); }
