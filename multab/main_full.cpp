/*
 * Writes the full multiplication table to standard output. The arguments and the help text go to
 * start_or_exit before anything is drawn, then put_table writes the header and nine complete rows.
 */
#include "arguments.h"
#include "multab.h"
#include "output.h"
#include "program_summary.h"

#include <iostream>

namespace {

const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads nothing. Writes a header line of * and 1 to 9, then nine lines, each\n"
    "a factor from 1 to 9 and its products with 1 to 9; every item is\n"
    "right-aligned in a field of five columns.\n",
    /*statuses*/
    "  0  the table was written\n"
    "  1  the output could not be written, memory ran out,\n",
    /*status_note*/ nullptr,
    /*environment*/ nullptr,
    /*example*/ "multab-full",
    /*example_cmd*/ "multab-full",
    /*result*/
    "  writes the table; its fourth line holds 3 and then 3, 6, 9 and so on up\n"
    "  to 27\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    put_table(std::cout, shape_full);
    // Comes last because a failed write shows only in the state it leaves in std::cout.
    return output_status();
}
