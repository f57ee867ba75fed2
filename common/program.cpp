#include "program.h"

#include "stdoutbuf.h"

#include <iostream>

namespace {

const char* name_of_program = "program";

} // namespace

void set_program_name(const char* name) {
    name_of_program = name;
    watch_standard_output();
}

const char* program_name() {
    return name_of_program;
}

void report_error(const std::string& what) {
    report_error(what.c_str());
}

void report_error(const char* what) {
    std::cout.flush();
    // On a terminal the line must not run on from output that ended without a line end: after
    // a prompt, or a counter that waits for the next number. Pipes and files get the bytes as
    // ever.
    if (output_line_open())
        std::cerr << '\n';
    std::cerr << name_of_program << ": " << what << '\n';
}
