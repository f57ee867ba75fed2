/*
 * Answers numbers from standard input with the series sum alone, through write_posttest, which
 * takes the first term untested.
 */
#include "arguments.h"
#include "numread.h"
#include "program_summary.h"
#include "series.h"
#include "stdinbuf.h"

#include <iostream>

namespace {

// The example's exponent has three digits because widen_exponent inserts a zero into e+08.
const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads numbers x from standard input until it ends and, for each, sums the\n"
    "series 1 + x - x^2/2! + x^3/3! - ... term by term until a term falls to 1e-8.\n"
    "The first term is added before any test, and each test comes after a term.\n"
    "Writes the sum to 8 significant digits and a line end.\n",
    /*statuses*/
    "  0  the input ended, and every answer was written\n"
    "  1  a word is not a number or is out of range, the input could not be read\n"
    "     or is UTF-16, the output could not be written, memory ran out,\n",
    /*status_note*/ nullptr,
    /*environment*/ nullptr,
    /*example*/ "echo -20 | series-posttest",
    /*example_cmd*/ "echo -20| series-posttest",
    /*result*/ "  writes -4.8516519e+008 and a line end\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    // The untested first term shows at the threshold: for -1e-8 this form writes 0.99999999, while
    // the pre-test form rejects that term and writes 1.
    return answer_numbers<double>(standard_input(), std::cout, write_posttest);
}
