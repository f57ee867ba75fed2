#include "numread.h"

#include <iostream>

int reading_ended(read_status status, const char* program, const std::string& word) {
    if (status != read_bad)
        return 0;
    std::cout.flush();
    std::cerr << program << ": not a number: " << word << '\n';
    return 1;
}
