#include "arguments.h"
#include "numread.h"
#include "series.h"
#include "stdinbuf.h"

#include <iostream>

namespace {

const program_help help = {
    "Sum an alternating power series for each number read, adding a term first",
    "Reads numbers x from standard input until it ends and, for each, sums the\n"
    "series 1 + x - x^2/2! + x^3/3! - ... term by term until a term falls to 1e-8.\n"
    "The first term is added before any test. Writes the sum to 8 significant\n"
    "digits and a line end.\n",
    "  0  the input ended\n"
    "  1  a word is not a number, the output could not be written, or an argument\n"
    "     is not understood; a message says which\n",
    "  $ echo -20 | series-posttest\n"
    "  writes -4.8516519e+008 and a line end\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_program(PROGRAM_NAME, argc, argv, help);
    return answer_numbers<double>(standard_input(), std::cout, write_posttest);
}
