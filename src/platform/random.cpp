#include "platform/random.h"

#include <cmath>

#include "platform/engine_context.h"

namespace eng {

// Seeded from the clock until someone calls seed() (--seed, tests).
std::mt19937_64& Random::engine() { return engineContext().random; }

void Random::seed(uint64_t s) { engine().seed(s); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (std::isnan(minInclusive) || std::isnan(maxInclusive)) return minInclusive;
    const double lo = std::fmin(minInclusive, maxInclusive);
    const double hi = std::fmax(minInclusive, maxInclusive);
    if (lo == hi) return minInclusive;
    // 53 random bits over 2^53 - 1 steps: u covers [0, 1] with both ends included
    // (std::uniform_real_distribution is half-open by definition).
    constexpr uint64_t kSteps = (uint64_t(1) << 53) - 1;
    const double u = double(engine()() >> 11) / double(kSteps);
    // In double so that even -FLT_MAX..FLT_MAX does not overflow.
    const float v = float(lo + (hi - lo) * u);
    return std::fmin(std::fmax(v, float(lo)), float(hi));
}

}  // namespace eng
