#include "numread.h"

#include "writecheck.h"

#include <iostream>

int reading_ended(read_status status, const char* program, const std::string& word) {
    if (status != read_bad)
        return output_status(program);
    std::cout.flush();
    std::cerr << program << ": not a number: " << word << '\n';
    return 1;
}
