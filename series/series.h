#pragma once

#include <ostream>
#include <string>

// Significant digits of every value written.
constexpr int series_precision = 8;
// A term of this size or less ends the sum.
constexpr double smallest_term = 1e-8;

struct series_sum {
    double e; // the sum
    double n; // index of the first term that was not added
};

// Whether the loop takes term t. A term that has left the double range would never fall to
// smallest_term, so it ends the loop as well and the sum stays as it stood before it.
bool term_goes_on(double t);

// 1 + x - x^2/2! + x^3/3! - ..., testing each term before it is added.
series_sum sum_pretest(double x);
// The same sum with the first term added before any test.
series_sum sum_posttest(double x);

// Gives the exponent of a number in exponent notation at least three digits ("e+08" becomes
// "e+008"); text with three or more, or with no exponent, is returned as it is.
std::string widen_exponent(std::string text);
// v in the general format with series_precision significant digits, the exponent widened;
// "inf" and "-inf" for the infinities.
std::string format_general(double v);

// Write the answer for x: the sum, a line end and the term counter with no line end after it;
// or the sum and a line end. Both flush.
void write_pretest(std::ostream& out, double x);
void write_posttest(std::ostream& out, double x);
