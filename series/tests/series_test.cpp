#include "series.h"

#include "bounded.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

struct text_case {
    const char* in;
    const char* out;
};

const text_case widen_cases[] = {
    {"1e+08", "1e+008"},
    {"-4.8516519e+08", "-4.8516519e+008"},
    {"9.4366415e-05", "9.4366415e-005"},
    {"2.5e-7", "2.5e-007"},
    {"1E+05", "1E+005"},
    // A run-time that writes three digits already, or more, is left alone.
    {"1e+008", "1e+008"},
    {"1e+300", "1e+300"},
    {"1e-1234", "1e-1234"},
    {"12", "12"},
    {"0.99999999", "0.99999999"},
    {"-inf", "-inf"},
    {"", ""},
};

TEST(SeriesWidenExponent, GivesTheExponentThreeDigits) {
    for (const text_case& c : widen_cases) {
        EXPECT_EQ(widen_exponent(c.in), c.out) << c.in;
        EXPECT_EQ(widen_exponent(widen_exponent(c.in)), c.out) << "twice: " << c.in;
    }
}

struct value_case {
    double v;
    const char* text;
};

const double infinity = std::numeric_limits<double>::infinity();

const value_case value_cases[] = {
    {1, "1"},
    {12, "12"},
    {0.5, "0.5"},
    {0, "0"},
    {-0.0, "-0"},
    {1.6321205588285577, "1.6321206"},
    {-0.71828182845904509, "-0.71828183"},
    {0.99999999, "0.99999999"},
    {0.999999995, "1"},
    {99999999, "99999999"},
    {1e8, "1e+008"},
    {123456789, "1.2345679e+008"},
    {-485165193.40979, "-4.8516519e+008"},
    {0.0001, "0.0001"},
    {0.0000999, "9.99e-005"},
    {9.4366415e-5, "9.4366415e-005"},
    {1e300, "1e+300"},
    {-1e-300, "-1e-300"},
    {1.7976931348623157e308, "1.7976931e+308"},
    {4.9406564584124654e-324, "4.9406565e-324"},
    // Halfway between two texts of 8 digits, as these are exactly, a value goes to the even one.
    {12345678.5, "12345678"},
    {12345679.5, "12345680"},
    {99999999.5, "1e+008"},
    {infinity, "inf"},
    {-infinity, "-inf"},
};

TEST(SeriesFormat, WritesEightSignificantDigitsInTheGeneralFormat) {
    for (const value_case& c : value_cases)
        EXPECT_EQ(format_general(c.v), c.text) << c.text;
}

struct sum_case {
    double x;
    const char* pre_e;
    double pre_n;
    const char* post_e;
};

// Every figure follows from the loop whatever the precision of the intermediate products.
const sum_case sum_cases[] = {
    {1, "1.6321206", 12, "1.6321206"},
    {-1, "-0.71828183", 12, "-0.71828183"},
    {2, "1.8646647", 16, "1.8646647"},
    {-2, "-5.3890561", 16, "-5.3890561"},
    {10, "1.9999546", 41, "1.9999546"},
    {20, "2", 69, "2"},
    {-20, "-4.8516519e+008", 69, "-4.8516519e+008"},
    {-0.6931, "9.4366415e-005", 10, "9.4366415e-005"},
    {0.5, "1.3934693", 9, "1.3934693"},
    // No term above the bound: the pre-test form adds nothing, the post-test form adds x.
    {0, "1", 1, "1"},
    {-0.0, "1", 1, "1"},
    {1e-9, "1", 1, "1"},
    {1e-8, "1", 1, "1"},
    {-1e-9, "1", 1, "1"},
    {-5e-9, "1", 1, "1"},
    {-6e-9, "1", 1, "0.99999999"},
    {-1e-8, "1", 1, "0.99999999"},
};

TEST(SeriesSum, MatchesTheTermLoop) {
    for (const sum_case& c : sum_cases) {
        series_sum pre = sum_pretest(c.x);
        EXPECT_EQ(format_general(pre.e), c.pre_e) << "x = " << c.x;
        EXPECT_EQ(pre.n, c.pre_n) << "x = " << c.x;
        EXPECT_EQ(format_general(sum_posttest(c.x).e), c.post_e) << "x = " << c.x;
    }
}

TEST(SeriesSum, PostTestFormCountsTheFirstPassEvenWithNothingToAdd) {
    EXPECT_EQ(sum_posttest(0).n, 2);
    EXPECT_EQ(sum_posttest(1).n, 12);
}

// Past |x| of about 707 a term leaves the double range; the sum is what had been added before
// it. The figures hold where every product is rounded to a double, as on the build host.
const sum_case huge_cases[] = {
    {1e300, "1e+300", 2, "1e+300"},
    {800, "1.6075655e+305", 448, "1.6075655e+305"},
    {-800, "-5.6604333e+305", 448, "-5.6604333e+305"},
    {-750, "-9.6560588e+305", 513, "-9.6560588e+305"},
    {-712, "-2.2856573e+306", 634, "-2.2856573e+306"},
    {707, "1.6498201e+289", 1936, "1.6498201e+289"},
    {-707, "-1.1122405e+307", 1936, "-1.1122405e+307"},
};

TEST(SeriesSum, StopsAtTheFirstTermBeyondTheDoubleRange) {
    for (const sum_case& c : huge_cases) {
        auto sums = std::make_shared<std::pair<series_sum, series_sum>>();
        auto sum = [sums, x = c.x] { *sums = {sum_pretest(x), sum_posttest(x)}; };
        // A loop that never stopped would otherwise hold the test until the suite's deadline.
        ASSERT_TRUE(ends_within(5, sum)) << "the term loop did not end for x = " << c.x;
        const auto& [pre, post] = *sums;
        EXPECT_EQ(format_general(pre.e), c.pre_e) << "x = " << c.x;
        EXPECT_EQ(pre.n, c.pre_n) << "x = " << c.x;
        EXPECT_EQ(format_general(post.e), c.post_e) << "x = " << c.x;
        EXPECT_EQ(post.n, c.pre_n) << "x = " << c.x;
    }
}

struct term_case {
    double t;
    bool goes_on;
};

const term_case term_cases[] = {
    {1, true},
    {-1, true},
    {1.0000001e-8, true},
    {-1.0000001e-8, true},
    {1e-8, false},
    {-1e-8, false},
    {0, false},
    {1e308, true},
    {infinity, false},
    {-infinity, false},
    {std::nan(""), false},
};

TEST(SeriesTerm, GoesOnWhileAboveTheBoundAndFinite) {
    for (const term_case& c : term_cases)
        EXPECT_EQ(term_goes_on(c.t), c.goes_on) << "t = " << c.t;
}

} // namespace
