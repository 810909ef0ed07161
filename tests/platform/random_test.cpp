/*
 * Checks the integer and float forms of Random::range, which differ at the top: the integer one
 * leaves max out, the float one can return it. The tests seed the generator before drawing, so
 * their results do not depend on which tests ran earlier.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace eng {
namespace {

constexpr int kDraws = 4000;

TEST(RandomTest, IntRangeIsHalfOpenAndReachesEveryValue) {
    Random::seed(1);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const int v = Random::range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // With 4000 draws over five values, an even generator practically cannot miss one by chance.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, IntRangeEdgeCases) {
    Random::seed(2);
    struct Case {
        int min, max;
    };
    // Empty and reversed ranges give the lower bound; a one-value range gives that value.
    for (Case c : {Case{5, 5}, Case{7, 3}, Case{INT_MAX, INT_MIN}})
        EXPECT_EQ(Random::range(c.min, c.max), c.min);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::range(4, 5), 4);
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, too large for an int, so max - min in plain int would
        // overflow.
        const int v = Random::range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeIsClosedAtBothEnds) {
    Random::seed(3);
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
    // Between two neighbouring floats both bounds must come out, about equally often.
    const float lo = 1.f, hi = std::nextafter(1.f, 2.f);
    int top = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi);
        top += v == hi;
    }
    // An even split gives about 2000; the limits 1000 and 3000 leave room for chance but catch
    // rounding that favours one end.
    EXPECT_GT(top, kDraws / 4);
    EXPECT_LT(top, kDraws * 3 / 4);
}

TEST(RandomTest, FloatRangeEdgeCases) {
    Random::seed(4);
    EXPECT_EQ(Random::range(2.f, 2.f), 2.f);
    for (int i = 0; i < 100; ++i) {
        const float reversed = Random::range(3.f, 1.f);
        EXPECT_GE(reversed, 1.f);
        EXPECT_LE(reversed, 3.f);
        // The width, twice FLT_MAX, is infinite in float, so a plain min + t * (max - min) would
        // fail here.
        EXPECT_TRUE(std::isfinite(Random::range(-FLT_MAX, FLT_MAX)));
    }
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    auto draw = [](uint64_t seed) {
        Random::seed(seed);
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(float(Random::range(0, 1000)));
            v.push_back(Random::range(0.f, 1.f));
        }
        return v;
    };
    const std::vector<float> a = draw(42);
    EXPECT_EQ(draw(42), a);
    EXPECT_NE(draw(43), a);
}

}  // namespace
}  // namespace eng
