#include "series.h"

#include <charconv>
#include <cmath>

bool term_goes_on(double t) {
    return std::fabs(t) > smallest_term && std::isfinite(t);
}

std::string widen_exponent(std::string text) {
    std::size_t mark = text.find_first_of("eE");
    if (mark == std::string::npos)
        return text;
    std::size_t digits = mark + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    std::size_t width = text.size() - digits;
    if (width < 3)
        text.insert(digits, 3 - width, '0');
    return text;
}

std::string format_general(double v) {
    // What the stream writes in the classic locale at this precision, and the same infinities
    // on every run-time, without the cost of setting up a stream for every value.
    char text[32];
    std::to_chars_result end =
        std::to_chars(text, text + sizeof text, v, std::chars_format::general, series_precision);
    return widen_exponent(std::string(text, end.ptr));
}
