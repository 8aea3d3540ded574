#pragma once
// Injectable seeded random source. The engine's global one is reseeded from EngineConfig.
//   eng::Random& r = eng::GlobalRandom();  r.Range(0, n) (int, exclusive max); r.Value() in [0,1)
// The same seed gives the same numbers on every platform: the generator is std::mt19937 and the
// mapping to ranges is our own (the standard distributions differ between libraries).
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(unsigned seed = 5489u) : engine_(seed) {}
    void Seed(unsigned seed) { engine_.seed(seed); }

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included; min when max <= min.
    float Range(float min, float max);
    // Uniform in [0, 1).
    float Value();
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

Random& GlobalRandom();
void SetGlobalRandomSeed(unsigned seed);

}  // namespace eng
