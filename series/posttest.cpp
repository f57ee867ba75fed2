/*
 * Sums the series with a loop that adds x before its first test, then writes the sum.
 */
#include "series.h"

series_sum sum_posttest(double x) {
    double t = x;
    double e = 1;
    double n = 1;
    do {
        e = e + t;
        // The divisor needs the old n: for x = 2, t goes 2, -2, 4/3.
        t = (-t * x) / (n + 1);
        n = n + 1;
    } while (term_goes_on(t));
    return {e, n};
}

void write_posttest(std::ostream& out, double x) {
    out << format_general(sum_posttest(x).e) << std::endl;
}
