/*
 * Sets the program name first, then walks the array and returns the output status.
 */
#include "program.h"
#include "ptrwalk.h"
#include "writecheck.h"

#include <iostream>

int main() {
    set_program_name(PROGRAM_NAME);
    int a[walk_size] = {10, 20, 30, 40, 50};
    walk_array(std::cout, a, " ");
    return output_status();
}
