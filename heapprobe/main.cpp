#include "addrlimit.h"
#include "arguments.h"
#include "heapprobe.h"
#include "output.h"
#include "program_summary.h"

#include <iostream>

namespace {

const program_help help = {
    PROGRAM_SUMMARY,
    "Reads nothing. Takes 400-byte blocks, keeping every one, until an allocation\n"
    "fails, and writes how many it got, in decimal, with no line end. Its address\n"
    "space is at most 2 GiB, that of a 32-bit Windows process; for a few seconds\n"
    "it holds all of it.\n",
    "  0  the count was written\n"
    "  1  the output could not be written, memory ran out before the first block,\n"
    "     or an argument is not understood; a message says which\n",
    nullptr,
    "heapprobe",
    "heapprobe",
    "  writes a count of some millions, such as 5148229\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_program(PROGRAM_NAME, argc, argv, help);
    cap_address_space();
    long count = count_blocks(take_block);
    std::cout << count;
    return output_status();
}
