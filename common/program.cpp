#include "program.h"

#include <iostream>

namespace {

const char* name_of_program = "program";

} // namespace

void set_program_name(const char* name) {
    name_of_program = name;
}

const char* program_name() {
    return name_of_program;
}

void report_error(const std::string& what) {
    std::cout.flush();
    std::cerr << name_of_program << ": " << what << '\n';
}
