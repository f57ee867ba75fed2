#include "numread.h"
#include "program.h"
#include "series.h"

#include <iostream>

int main() {
    set_program_name(PROGRAM_NAME);
    return answer_numbers<double>(std::cin, std::cout, write_posttest);
}
