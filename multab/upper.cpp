/*
 * Sets the program name, then writes the upper-triangle table to standard output.
 */
#include "multab.h"
#include "program.h"
#include "writecheck.h"

#include <iostream>

int main() {
    set_program_name(PROGRAM_NAME);
    put_table(std::cout, shape_upper);
    return output_status();
}
