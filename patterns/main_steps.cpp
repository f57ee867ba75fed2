/*
 * Draws a descending staircase of hash marks for each count on standard input. It differs from the
 * pyramid program in its help text and in passing put_steps as the figure writer.
 */
#include "arguments.h"
#include "figures.h"
#include "numread.h"
#include "program_summary.h"
#include "stdinbuf.h"

#include <iostream>

namespace {

const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads row counts from standard input until it ends and, for each, draws that\n"
    "many rows of \"# \": the first has as many marks as the count and starts in\n"
    "column 2, and each next row starts one column further right with one mark\n"
    "less; a count of 0 or less draws nothing.\n",
    /*statuses*/
    "  0  the input ended, and every figure was written\n"
    "  1  a word is not an integer or is out of range, the input could not be read\n"
    "     or is UTF-16, the output could not be written, memory ran out,\n",
    /*status_note*/ nullptr,
    /*environment*/ nullptr,
    /*example*/ "echo 3 | hashsteps",
    /*example_cmd*/ "echo 3| hashsteps",
    /*result*/ "  writes rows of 3, 2 and 1 marks, starting in columns 2, 3 and 4\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    // A count ends where its digits do: "2+1" draws two rows and then one, while "1." draws one
    // row and then ends with an error for the point.
    return answer_numbers<int>(standard_input(), std::cout, put_steps);
}
