/*
 * Maps the raw 32-bit draws of a Mersenne Twister to ints and floats, and holds the global
 * generator that SetGlobalRandomSeed reseeds. Draws advance the generator, so repeatable results
 * need the same calls in the same order.
 */
#include "engine/base/random.h"

namespace eng {

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely: drop draws from the incomplete top bucket.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    // For Range(0, 6) the span is 6 and 2^32 % 6 is 4, so the limit is 4294967292 and the top four
    // draws are thrown back.
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    const float u = static_cast<float>(NextUInt() >> 8) / 16777215.0f;  // [0, 1]
    const float v = min + (max - min) * u;
    return v > max ? max : v;
}

float Random::Value() {
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216, just below 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

Random& GlobalRandom() {
    static Random r;
    return r;
}

void SetGlobalRandomSeed(unsigned seed) {
    GlobalRandom().Seed(seed);
}

}  // namespace eng
