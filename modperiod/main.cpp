#include "modperiod.h"
#include "program.h"
#include "writecheck.h"

#include <cstdio>

int main() {
    set_program_name(PROGRAM_NAME);
    residue_table table;
    std::string text = period_table(table);
    // One write for the whole line, and no line end after it.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return output_status();
}
