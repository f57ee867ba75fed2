/*
 * Sums the series, testing each term first, then writes the sum and the index where it stopped.
 */
#include "series.h"

series_sum sum_pretest(double x) {
    double t = x;
    double e = 1;
    double n = 1;
    // For x = 1e-9 the body never runs, leaving e = 1 and n = 1.
    while (term_goes_on(t)) {
        e = e + t;
        t = (-t * x) / (n + 1);
        n = n + 1;
    }
    return {e, n};
}

void write_pretest(std::ostream& out, double x) {
    series_sum s = sum_pretest(x);
    out << format_general(s.e) << std::endl << format_general(s.n) << std::flush;
}
