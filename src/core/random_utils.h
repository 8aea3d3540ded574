#pragma once
// Random picks over lists. The generator is any object with Range(lo, hiExclusive) -> int;
// without one, the engine's shared generator is used.
#include <cstddef>
#include <optional>
#include <utility>

#include "engine/base/random.h"

class RandomUtils {
public:
    // The element at a uniformly drawn position; nothing for an empty sequence.
    template <class Seq, class Gen>
    static auto RandomElement(const Seq& seq, Gen& gen)
        -> std::optional<typename Seq::value_type> {
        if (seq.empty()) return std::nullopt;
        auto k = gen.Range(0, static_cast<int>(seq.size()));
        return seq[static_cast<std::size_t>(k)];
    }
    template <class Seq>
    static auto RandomElement(const Seq& seq) {
        return RandomElement(seq, eng::GlobalRandom());
    }

    // In place: while n > 1, draw k in 0..n-1, decrease n, swap elements k and n.
    template <class List, class Gen>
    static void Shuffle(List& list, Gen& gen) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = gen.Range(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
    template <class List>
    static void Shuffle(List& list) {
        Shuffle(list, eng::GlobalRandom());
    }
};
