#include "ui/utilities/MathUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using Utilities::MathUtil;

struct CashCase {
    int cash;
    const char* text;
};

TEST(NiceCash, ShortFormsOfThePriceLabels) {
    const CashCase cases[] = {
        {0, "0"},
        {950, "950"},
        {-5, "-5"},
        {1500, "1.5k"},
        {12345, "12.3k"},
        {999999, "1000.0k"},
        {1234567, "1.23m"},
        {2147483647, "2.15b"},
        {-2500, "-2.5k"},
        {1000, "1.0k"},
        {1000000, "1.00m"},
        // Halves round away from zero on the decimal digits, as a reader expects.
        {1050, "1.1k"},
        {1250, "1.3k"},
        {-1250, "-1.3k"},
        {1125000, "1.13m"},
        // The lowest int has no positive twin in 32 bits.
        {INT_MIN, "-2.15b"},
    };
    for (const CashCase& c : cases) {
        EXPECT_EQ(MathUtil::NiceCash(c.cash, "."), c.text) << "cash " << c.cash;
    }
}

TEST(NiceCash, UsesTheGivenDecimalSeparatorAndTheCLocaleByDefault) {
    EXPECT_EQ(MathUtil::NiceCash(1500, ","), "1,5k");
    EXPECT_EQ(MathUtil::NiceCash(1234567, ","), "1,23m");
    EXPECT_EQ(MathUtil::NiceCash(950, ","), "950");
    EXPECT_EQ(MathUtil::NiceCash(12345), "12.3k");
}

} // namespace
