#include "program_cases.h"

#include <string>

// The tree tool's row of the cases every program must pass. Its prompt is Chinese, in GBK.
std::vector<program_case> family_programs() {
    const std::string prompt = "\xca\xe4\xc8\xeb\xd2\xaa\xcf\xdf\xcb\xf7\xbb\xaf\xb5\xc4"
                               "\xb6\xfe\xb2\xe6\xca\xf7\xa3\xba";
    program_case tree("threadtree");
    tree.input = "A(B(D,E),C(,F))\n";
    tree.help_word = "parenthesized";
    tree.reads = true;
    tree.environment = "LC_ALL, LC_CTYPE, LANG";
    tree.example_begins = prompt + "DBEACF";
    tree.example_ends = prompt + "DBEACF";
    return {tree};
}
