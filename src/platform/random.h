#pragma once
#include <cstdint>
#include <random>

namespace eng {

// Seedable uniform random numbers.
class Random {
public:
    static void seed(uint64_t s);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    static std::mt19937_64& engine();
};

}  // namespace eng
