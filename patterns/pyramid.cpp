/*
 * Names the program before reading, then draws a pyramid per count.
 */
#include "figures.h"
#include "numread.h"
#include "program.h"
#include "stdinbuf.h"

#include <iostream>

int main() {
    set_program_name(PROGRAM_NAME);
    return answer_numbers<int>(standard_input(), std::cout, put_pyramid);
}
