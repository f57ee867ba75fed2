#include "series.h"

#include <cmath>
#include <locale>
#include <sstream>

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
    // Spelt out because run-times disagree on how an infinity looks.
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(series_precision);
    text << v;
    return widen_exponent(text.str());
}
