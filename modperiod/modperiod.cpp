#include "modperiod.h"

#include <charconv>
#include <cmath>

int factor(int n) {
    double k = std::sqrt(static_cast<double>(n));
    for (int i = 2; static_cast<double>(i) <= k; ++i)
        if (n % i == 0)
            return 0;
    return 1;
}

void fill_residues(residue_table& table, int p) {
    table[0] = 1;
    table[1] = 1;
    // Both addends are below p, so their sum is below 2p: one subtraction reduces it, and the
    // division a remainder costs stays out of the only loop that runs ten million times.
    for (int i = 2; i < residue_count; ++i) {
        int sum = table[i - 1] + table[i - 2];
        table[i] = sum >= p ? sum - p : sum;
    }
}

int first_return(const residue_table& table) {
    for (int j = 2; j < residue_count - 1; ++j)
        if (table[j] == 1 && table[j + 1] == 1)
            return j;
    return 0;
}

namespace {

void append_number(std::string& out, int value) {
    char digits[16];
    std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

} // namespace

void append_entry(std::string& out, int p, int period) {
    // "k(" stands right-aligned in a field of four, whose two leading blanks are written out here:
    // they are the only separator between entries.
    out += "  k(";
    append_number(out, p);
    out += ")=";
    append_number(out, period);
}

std::string period_table(residue_table& table) {
    std::string out;
    for (int p = first_candidate; p <= last_candidate; ++p) {
        if (factor(p) == 0)
            continue;
        fill_residues(table, p);
        int period = first_return(table);
        if (period != 0)
            append_entry(out, p, period);
    }
    return out;
}
