#include "arguments.h"
#include "modperiod.h"
#include "output.h"
#include "program_summary.h"

#include <iostream>

namespace {

const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads nothing. Writes one line, with no line end, of k(p)=N for every prime p\n"
    "from 3 to 9999 whose period N is at most 9998, p ascending, each entry after\n"
    "two blanks. N is the Pisano period of p: after N steps the Fibonacci numbers\n"
    "modulo p start over. 1,011 of the 1,228 primes in that range have an entry.\n",
    /*statuses*/
    "  0  the line was written\n"
    "  1  the output could not be written, memory ran out,\n",
    /*status_note*/ nullptr,
    /*environment*/ nullptr,
    /*example*/ "modperiod",
    /*example_cmd*/ "modperiod",
    /*result*/
    "  writes k(3)=8, k(5)=20, k(7)=16 and so on up to k(9949)=3316, each after\n"
    "  two blanks\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    residue_table table;
    std::string text = period_table(table);
    // One write for the whole line, and no line end after it; through std::cout, which hands a
    // Windows console the line in one call. A write that failed leaves std::cout failed, and
    // output_status says so.
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return output_status();
}
