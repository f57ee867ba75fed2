#include "arguments.h"
#include "modperiod.h"
#include "writecheck.h"

#include <iostream>

namespace {

const program_help help = {
    "Print the period of the Fibonacci sequence modulo every prime below 10000",
    "Reads nothing. Writes one line, with no line end, of \"  k(p)=N\" for every\n"
    "prime p from 3 to 9999 whose period N (the Pisano period: after N steps the\n"
    "Fibonacci numbers modulo p start over) is at most 9998, p ascending.\n",
    "  0  the line was written\n"
    "  1  it could not be written, or an argument is not understood\n",
    "  $ modperiod\n"
    "  writes \"  k(3)=8  k(5)=20  k(7)=16\" and so on, up to \"  k(9949)=3316\"\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_program(PROGRAM_NAME, argc, argv, help);
    residue_table table;
    std::string text = period_table(table);
    // The whole line at once, and no line end after it.
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return output_status();
}
