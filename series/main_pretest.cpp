#include "numread.h"
#include "program.h"
#include "series.h"
#include "stdinbuf.h"

#include <iostream>

int main() {
    set_program_name(PROGRAM_NAME);
    return answer_numbers<double>(standard_input(), std::cout, write_pretest);
}
