#include "program_cases.h"

// The two walks in the cases every program must pass.
std::vector<program_case> family_programs() {
    program_case spaced("ptrwalk");
    spaced.help_word = "separated by";
    spaced.example_begins = "20 50 50 41\n";
    spaced.example_ends = "20 50 50 41\n";

    program_case packed("ptrwalk-packed");
    packed.help_word = "nothing";
    packed.example_begins = "20505041\n";
    packed.example_ends = "20505041\n";
    return {spaced, packed};
}
