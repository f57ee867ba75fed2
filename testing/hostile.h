#pragma once

// The hostile inputs and outputs that every program reading numbers meets, as rows of a table
// run end to end, and the loop that runs a family's programs through them. A family adds rows of
// its own beside the shared ones.

#include "process.h"

#include <cstddef>
#include <string>
#include <vector>

// Several times what such a program needs, and less than any input of `hostile_huge` bytes would
// take if it were held.
constexpr unsigned long long hostile_cap = 32ULL << 20;
constexpr std::size_t hostile_huge = std::size_t{48} << 20;

struct hostile_case {
    const char* why;
    run_options options;
    std::vector<std::string> out; // what each of the family's programs writes, in their order
    const char* err;              // the line on standard error after "PROGRAM: ", or null
    const char* reason;  // the system's reason for the failure at the end of that line, or ""
    double seconds = 10; // the run's deadline
};

// The rows every such family shares, for programs that answer the input "3\n" with `threes`, in
// the order of the family's programs.
std::vector<hostile_case> shared_hostile_cases(const std::vector<std::string>& threes);

// Runs each of `programs` through every row it can be given here: each ends at once with its one
// line and status 1, keeping what was written before; or, given a number at last, answers it and
// ends with the input.
void expect_hostile_answers(const std::vector<std::string>& programs,
                            const std::vector<hostile_case>& cases);
