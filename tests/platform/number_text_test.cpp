/*
 * Checks that parseDouble and parseInt accept a whole string or refuse it, with no leading plus,
 * spaces, hex or trailing characters.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(NumberText, OnePlainDecimalFormEverywhere) {
    for (const char* good : {"0", "7", "-3", "0.25", ".5", "5.", "-0.125", "1e3", "2.5E-2", "1e+2"}) {
        double d = 0;
        EXPECT_TRUE(parseDouble(good, d)) << good;
    }
    for (const char* bad : {"", "+1", " 1", "1 ", "0x10", "1e", "e5", ".", "-", "nan", "inf", "1e999", "1,5",
                            "1.2.3", "--1", "1e3x"}) {
        double d = 0;
        EXPECT_FALSE(parseDouble(bad, d)) << bad;
    }
    double d = 0;
    ASSERT_TRUE(parseDouble("-2.5e1", d));
    EXPECT_EQ(d, -25.0);

    // Whole values written as 5.0 or 1e3 are still refused here, and twenty nines overflow long
    // long, so they fail too.
    long long n = 0;
    for (const char* bad : {"", "+5", " 5", "5 ", "0x5", "5.0", "1e3", "99999999999999999999"})
        EXPECT_FALSE(parseInt(bad, n)) << bad;
    ASSERT_TRUE(parseInt("-42", n));
    EXPECT_EQ(n, -42);
}

}  // namespace
}  // namespace eng
