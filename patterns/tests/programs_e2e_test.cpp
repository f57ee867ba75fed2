/*
 * Supplies the two figure programs, each with input 3, as cases for tests shared by all programs.
 */
#include "program_cases.h"

#include <string>

// The two figures in the cases every program must pass.
std::vector<program_case> family_programs() {
    program_case pyramid("hashpyramid");
    pyramid.input = "3\n";
    pyramid.help_word = "pyramid";
    pyramid.reads = true;
    // No row has trailing blanks: 58 blanks and 1 mark, then 57 and 3, then 56 and 5, so the
    // middle stays in column 59.
    pyramid.example_begins = std::string(58, ' ') + "#\n" + std::string(57, ' ') + "###\n" +
                             std::string(56, ' ') + "#####\n";
    pyramid.example_ends = "#####\n";

    program_case steps("hashsteps");
    steps.input = "3\n";
    steps.help_word = "step right";
    steps.reads = true;
    steps.example_begins = " # # # \n  # # \n   # \n";
    steps.example_ends = "   # \n";
    return {pyramid, steps};
}
