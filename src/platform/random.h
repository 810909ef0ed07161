#pragma once
#include <cstdint>
#include <random>

namespace eng {

// Seedable uniform random numbers; the stream is the live engine's (engine_context.h), so a
// new engine starts unseeded.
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
