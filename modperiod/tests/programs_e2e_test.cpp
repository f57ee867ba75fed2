#include "program_cases.h"

// The period table's row of the cases every program must pass.
std::vector<program_case> family_programs() {
    program_case table("modperiod");
    table.help_word = "Fibonacci";
    table.example_begins = "  k(3)=8  k(5)=20  k(7)=16  k(11)=10";
    table.example_ends = "  k(9941)=994  k(9949)=3316";
    return {table};
}
