/*
 * Supplies the two series programs, each with its input and expected example output, as cases for
 * shared tests.
 */
#include "program_cases.h"

// The two series in the cases every program must pass.
std::vector<program_case> family_programs() {
    program_case pretest("series-pretest");
    pretest.input = "1\n10\n";
    pretest.help_word = "first term not added";
    pretest.reads = true;
    // Matches the help text's example, the answer to 10 alone, not the two-number input above.
    pretest.example_begins = "1.9999546\n41";
    pretest.example_ends = "1.9999546\n41";

    program_case posttest("series-posttest");
    posttest.input = "1\n10\n";
    posttest.help_word = "first term is added";
    posttest.reads = true;
    // Likewise the help's example, for -20.
    posttest.example_begins = "-4.8516519e+008\n";
    posttest.example_ends = "-4.8516519e+008\n";
    return {pretest, posttest};
}
