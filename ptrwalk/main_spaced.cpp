/*
 * Walks a cursor once over a fixed five-element array and prints the values it reads on one line,
 * separated by blanks.
 */
#include "arguments.h"
#include "output.h"
#include "program_summary.h"
#include "ptrwalk.h"

#include <iostream>

namespace {

const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads nothing. Moves a cursor over the array 10 20 30 40 50, changing one\n"
    "element through it, and writes the four values it reads, separated by\n"
    "blanks, and a line end.\n",
    /*statuses*/
    "  0  the line was written\n"
    "  1  the output could not be written, memory ran out,\n",
    /*status_note*/ nullptr,
    /*environment*/ nullptr,
    /*example*/ "ptrwalk",
    /*example_cmd*/ "ptrwalk",
    /*result*/ "  writes 20 50 50 41\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    int a[walk_size] = {10, 20, 30, 40, 50};
    // Prints a[1] = 20 and a[4] = 50 twice, then steps back to a[3] and raises 40 to 41 before
    // printing it.
    walk_array(std::cout, a, " ");
    // Asked for last: the walk's std::endl has flushed by then.
    return output_status();
}
