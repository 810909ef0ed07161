/*
 * Checks that equal seeds repeat a stream and that scaled readings keep to half-open ranges. Fixed
 * seeds give every run the same numbers, so the statistical check at the end cannot pass one time
 * and fail the next.
 */
#include "content/seeded_random.h"

#include <gtest/gtest.h>

#include <set>

namespace content {
namespace {

TEST(SeededRandomTest, TheSameSeedGivesTheSameStreamAndNeighboursDiffer) {
    SeededRandom a(7), b(7), c(8);
    std::set<uint32_t> seen;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_NE(x, c.next());
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 100u);
    // xorshift cannot leave a zero state; such a start is replaced, not stuck.
    SeededRandom zero = SeededRandom::fromState(0);
    EXPECT_NE(zero.next(), 0u);
}

TEST(SeededRandomTest, EveryReadingStaysInItsRange) {
    SeededRandom r(42);
    int heads = 0;
    for (int i = 0; i < 10000; ++i) {
        const float u = r.unit(), l = r.lowUnit(), s = r.signedUnit();
        EXPECT_GE(u, 0.f);
        EXPECT_LT(u, 1.f);
        EXPECT_GE(l, 0.f);
        EXPECT_LT(l, 1.f);
        EXPECT_GE(s, -1.f);
        EXPECT_LT(s, 1.f);
        const float x = r.range(-3.f, 5.f), y = r.lowRange(10.f, 11.f);
        EXPECT_GE(x, -3.f);
        EXPECT_LT(x, 5.f);
        EXPECT_GE(y, 10.f);
        EXPECT_LT(y, 11.f);
        const int k = r.below(6);
        EXPECT_GE(k, 0);
        EXPECT_LT(k, 6);
        heads += r.chance(0.25f);
    }
    // 10000 draws at 0.25 average 2500 with a standard deviation of sqrt(10000 * 0.25 * 0.75),
    // about 43, so 250 leaves nearly six deviations.
    EXPECT_NEAR(heads, 2500, 250);
}

}  // namespace
}  // namespace content
