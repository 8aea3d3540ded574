#pragma once
// Small deterministic random source: the same seed gives the same content on every machine,
// which std::mt19937 with the standard distributions does not promise.
#include <cstdint>
#include <vector>

namespace contentgen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [-1, 1), for noise.
  float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Index drawn with the given non-negative weights; 0 when they are all zero.
  size_t Pick(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) total += w;
    if (total <= 0) return 0;
    double r = Uniform() * total;
    for (size_t i = 0; i < weights.size(); ++i) {
      if (r < weights[i]) return i;
      r -= weights[i];
    }
    return weights.size() - 1;
  }
  // An independent stream derived from this one's seed and a label.
  static Rng Derive(uint64_t seed, uint64_t label) {
    Rng r(seed * 0x100000001B3ull + label);
    r.Next();
    return r;
  }

 private:
  uint64_t state_;
};

}  // namespace contentgen
