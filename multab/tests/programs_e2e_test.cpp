/*
 * Gives each table program a row with a phrase for its help and the start and end of its example's
 * output.
 */
#include "program_cases.h"

#include <string>

// The three tables in the cases every program must pass.
std::vector<program_case> family_programs() {
    const char* header = "    *    1    2    3    4    5    6    7    8    9\n";
    program_case full("multab-full");
    full.help_word = "products with 1 to 9";
    full.example_begins =
        std::string(header) + "    1    1    2    3    4    5    6    7    8    9\n";
    full.example_ends = "    9    9   18   27   36   45   54   63   72   81\n";

    program_case lower("multab-lower");
    lower.help_word = "lower triangle";
    // The line end right after the single product tells this shape from the others, whose first
    // row is full.
    lower.example_begins = std::string(header) + "    1    1\n";
    lower.example_ends = "    9    9   18   27   36   45   54   63   72   81\n";

    program_case upper("multab-upper");
    upper.help_word = "upper triangle";
    upper.example_begins =
        std::string(header) + "    1    1    2    3    4    5    6    7    8    9\n";
    // Full and upper tables begin alike; the eight blank fields here tell them apart.
    upper.example_ends = "    9                                           81\n";
    return {full, lower, upper};
}
