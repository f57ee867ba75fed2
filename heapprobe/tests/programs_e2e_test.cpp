#include "program_cases.h"

// The probe's row of the cases every program must pass: its count is the machine's, some
// millions of digits' worth of blocks, so its example is checked for digits alone.
std::vector<program_case> family_programs() {
    program_case probe("heapprobe");
    probe.kind = counts_the_machine;
    probe.help_word = "400-byte";
    return {probe};
}
