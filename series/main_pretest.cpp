/*
 * Answers numbers from standard input with the series sum and a term counter, through
 * write_pretest, which tests every term before adding it.
 */
#include "arguments.h"
#include "numread.h"
#include "program_summary.h"
#include "series.h"
#include "stdinbuf.h"

#include <iostream>

namespace {

// In the example, term 40 is about 1.2e-8 and is added; term 41, about 3e-9, is not, so the
// counter is 41.
const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads numbers x from standard input until it ends and, for each, sums the\n"
    "series 1 + x - x^2/2! + x^3/3! - ... term by term until a term falls to 1e-8.\n"
    "Each term is tested before it is added. Writes the sum to 8 significant\n"
    "digits and a line end, then the index of the first term not added, with no\n"
    "line end.\n",
    /*statuses*/
    "  0  the input ended, and every answer was written\n"
    "  1  a word is not a number or is out of range, the input could not be read\n"
    "     or is UTF-16, the output could not be written, memory ran out,\n",
    /*status_note*/ nullptr,
    /*environment*/ nullptr,
    /*example*/ "echo 10 | series-pretest",
    /*example_cmd*/ "echo 10| series-pretest",
    /*result*/ "  writes 1.9999546, a line end and 41\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    // No line end follows a counter, so the next sum joins it: inputs 1 and 10 give 121.9999546 as
    // the middle line.
    return answer_numbers<double>(standard_input(), std::cout, write_pretest);
}
