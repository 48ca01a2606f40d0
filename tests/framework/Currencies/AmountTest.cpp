/*
 * Exercises Amount, a value wrapped around a double: its short text form, its ordering and
 * equality, and its arithmetic. The text cases run as one parameterised test over a table, and the
 * other tests use literals. NaN equals itself here, unlike in a raw double, and equality and hash
 * have to agree for Amount to work as a set key.
 */
#include "framework/Currencies/Amount.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

namespace {

using corvela::Amount;

struct TextCase {
    double value;
    const char* text;
};

class AmountText : public testing::TestWithParam<TextCase> {};

TEST_P(AmountText, MatchesTheSuffixTable) {
    EXPECT_EQ(Amount(GetParam().value).ToString(), GetParam().text);
}

// Below 1000 the fraction is cut off and the integer is clamped, so 999.9 gives 999 and -1e20
// gives the lowest 32-bit value. From 1000 up, two decimals are rounded before the suffix is
// settled: 999499 is 999.50k, but 999999 would round to 1000.00k and so becomes 1.00M. Gg is the
// last suffix, so 1e48 reads Infinity.
INSTANTIATE_TEST_SUITE_P(
    Values, AmountText,
    testing::Values(TextCase{0, "0"}, TextCase{999.5, "999"}, TextCase{999.9, "999"},
                    TextCase{-1500.7, "-1500"}, TextCase{-1e20, "-2147483648"}, TextCase{1000, "1.00k"},
                    TextCase{1999.999, "2.00k"}, TextCase{1234567, "1.23M"}, TextCase{999999, "1.00M"},
                    TextCase{999499, "999.50k"}, TextCase{999999.6, "1.00M"}, TextCase{1e6, "1.00M"},
                    TextCase{2.5e9, "2.50B"}, TextCase{1e12, "1.00T"}, TextCase{1e15, "1.00P"},
                    TextCase{1e18, "1.00E"}, TextCase{1e27, "1.00Aa"}, TextCase{1.5e45, "1.50Gg"},
                    TextCase{999e45, "999.00Gg"}, TextCase{1e48, "Infinity"}, TextCase{1e300, "Infinity"},
                    TextCase{std::numeric_limits<double>::infinity(), "Infinity"},
                    // Halves of the last shown digit go to the even neighbour.
                    TextCase{1125, "1.12k"}, TextCase{1135, "1.14k"}));

TEST(Amount, NotANumberEqualsItselfAndSortsFirst) {
    const Amount nan = std::nan("");
    EXPECT_TRUE(nan.Equals(Amount(std::nan(""))));
    EXPECT_TRUE(nan == Amount(std::nan("")));
    EXPECT_EQ(nan.CompareTo(Amount(std::nan(""))), 0);
    EXPECT_EQ(nan.CompareTo(Amount(-1e300)), -1);
    EXPECT_EQ(Amount(-1e300).CompareTo(nan), 1);
    // Equal amounts must hash alike, so the sign of a NaN or of a zero may not reach the hash.
    EXPECT_EQ(std::hash<Amount>{}(nan), std::hash<Amount>{}(Amount(-std::nan(""))));
    EXPECT_EQ(std::hash<Amount>{}(Amount(0.0)), std::hash<Amount>{}(Amount(-0.0)));
}

TEST(Amount, ComparesWithBoxedValues) {
    const Amount two = 2;
    EXPECT_EQ(two.CompareTo(std::any()), 1);
    EXPECT_EQ(two.CompareTo(std::any(Amount(3))), -1);
    EXPECT_EQ(two.CompareTo(std::any(Amount(2.0))), 0);
    try {
        (void)two.CompareTo(std::any(2.0));
        FAIL() << "a double is not an Amount";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Object must be of type Amount");
    }
    EXPECT_FALSE(two.Equals(std::any()));
    EXPECT_FALSE(two.Equals(std::any(2)));
    EXPECT_TRUE(two.Equals(std::any(Amount(2))));
}

TEST(Amount, ArithmeticAndOrderingWorkOnTheDoubles) {
    const Amount a = 5;
    const Amount b = 2.5;
    EXPECT_EQ((a + b).Value(), 7.5);
    EXPECT_EQ((a - b).Value(), 2.5);
    EXPECT_EQ((a + 1).Value(), 6.0);
    EXPECT_EQ((1 - a).Value(), -4.0);
    EXPECT_TRUE(b <= a);
    EXPECT_TRUE(a >= 5);
    // The operator follows the double's rule that NaN is unordered, although CompareTo puts NaN
    // first.
    EXPECT_FALSE(Amount(std::nan("")) <= a);
    const double widened = Amount(7);
    EXPECT_EQ(widened, 7.0);
    EXPECT_EQ(std::unordered_set<Amount>({a, Amount(5.0), b}).size(), 2u);
}

}  // namespace
