// The series written the plain way: scanf takes each number, printf writes each value with %.8g,
// its exponent widened to three digits, and stdout is flushed at each line end and before each
// read, as the programs flush. The benchmark measures series-pretest and series-posttest against
// it. Unlike the programs, scanf takes inf, nan and 0x10 for numbers: the benchmark gives none.
//
//   series-ref pretest|posttest < numbers
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool goes_on(double t) {
    return std::fabs(t) > 1e-8 && std::isfinite(t);
}

void put(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.8g", v);
    char* exponent = std::strchr(text, 'e');
    if (exponent != nullptr) {
        char* digits = exponent + 2; // past the sign, which %g always writes
        std::size_t width = std::strlen(digits);
        if (width < 3) {
            std::memmove(digits + 3 - width, digits, width + 1);
            std::memset(digits, '0', 3 - width);
        }
    }
    std::fputs(text, stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    bool pretest = argc == 2 && std::strcmp(argv[1], "pretest") == 0;
    double x = 0;
    for (;;) {
        std::fflush(stdout);
        if (std::scanf("%lf", &x) != 1)
            return 0;
        double t = x;
        double e = 1;
        double n = 1;
        if (!pretest) {
            e = e + t;
            t = (-t * x) / (n + 1);
            n = n + 1;
        }
        while (goes_on(t)) {
            e = e + t;
            t = (-t * x) / (n + 1);
            n = n + 1;
        }
        put(e);
        std::putchar('\n');
        std::fflush(stdout);
        if (pretest)
            put(n);
    }
}
