#pragma once

// The cases every program must pass: its help, its version, the arguments it refuses, its output
// failing, its pipes left non-blocking, its allocations failing, and its help's example typed as
// a user types it. Each family's programs_e2e_test.cpp defines family_programs(), a row a
// program with its fields named, and suite_tests (PROGRAMS) builds it with program_cases.cpp,
// which runs the cases for each row.

#include <string>
#include <vector>

// How a run of the program ends: by itself, as most do; never, as the game (the test stops it
// once it has drawn enough); or with a count that is the machine's, as the heap probe's.
enum program_kind { ends_by_itself, never_ends, counts_the_machine };

struct program_case {
    explicit program_case(const char* name) : program(name) {}
    const char* program;
    program_kind kind = ends_by_itself;
    std::string input;                 // what it would read if it ran
    const char* help_word = "";        // a word its help cannot do without
    bool reads = false;                // it reads standard input, so that reading can fail
    const char* environment = nullptr; // the variables its help names under "Environment:"
    // How what its example writes begins and ends, written out here; for the game, which never
    // ends, its first lines and no end; for the probe nothing, its count being digits.
    std::string example_begins;
    std::string example_ends;
};

// The rows of the family's programs, defined by the family's programs_e2e_test.cpp.
std::vector<program_case> family_programs();
