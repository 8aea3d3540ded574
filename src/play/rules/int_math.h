#pragma once
// Float to int for the play's counts and scores.

// Truncated toward zero and kept within ±limit, so a strange value cannot overflow; NaN gives
// 0. limit is a whole number no larger than 2147483520, the largest float below 2^31.
inline int TruncClamped(float v, float limit) {
    if (!(v == v)) return 0;
    if (v >= limit) return static_cast<int>(limit);
    if (v <= -limit) return -static_cast<int>(limit);
    return static_cast<int>(v);
}
