/*
 * Draws a pyramid of hash marks for each count on standard input. After start_or_exit has dealt
 * with the arguments, answer_numbers reads the counts, draws through put_pyramid and supplies the
 * exit status.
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
    "many rows of 1, 3, 5, ... hash marks, centred on column 59; a count of 0 or\n"
    "less draws nothing.\n",
    /*statuses*/
    "  0  the input ended, and every figure was written\n"
    "  1  a word is not an integer or is out of range, the input could not be read\n"
    "     or is UTF-16, the output could not be written, memory ran out,\n",
    /*status_note*/ nullptr,
    /*environment*/ nullptr,
    /*example*/ "echo 3 | hashpyramid",
    /*example_cmd*/ "echo 3| hashpyramid",
    /*result*/ "  writes rows of 1, 3 and 5 marks, starting in columns 59, 58 and 57\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    // Reading as int sets the limits of a count: 2147483647 starts a figure, while 2147483648 ends
    // the program as out of range.
    return answer_numbers<int>(standard_input(), std::cout, put_pyramid);
}
