/*
 * Caps the address space, counts the 400-byte blocks that fit under it, and writes the bare
 * number, with the exit status taken from the output's outcome.
 */
#include "addrlimit.h"
#include "arguments.h"
#include "heapprobe.h"
#include "output.h"
#include "program_summary.h"

#include <iostream>

namespace {

const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads nothing. Takes 400-byte blocks, keeping every one, until an allocation\n"
    "fails, and writes how many it got, in decimal, with no line end. Its address\n"
    "space is at most 2 GiB, that of a 32-bit Windows process; for a few seconds\n"
    "it holds all of it.\n",
    /*statuses*/
    "  0  the count was written\n"
    "  1  the output could not be written, memory ran out before the first block,\n",
    /*status_note*/ nullptr,
    /*environment*/ nullptr,
    /*example*/ "heapprobe",
    /*example_cmd*/ "heapprobe",
    /*result*/ "  writes a count of some millions, such as 5148229\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    cap_address_space();
    // 2 GiB / 400 bytes bounds this at 5368709; allocator overhead and the program's own mappings
    // keep it lower.
    long count = count_blocks(take_block);
    // Every block is still held here, so little memory is left for writing.
    std::cout << count;
    return output_status();
}
