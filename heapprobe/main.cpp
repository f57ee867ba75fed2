#include "addrlimit.h"
#include "heapprobe.h"
#include "program.h"
#include "writecheck.h"

#include <iostream>

int main() {
    set_program_name(PROGRAM_NAME);
    cap_address_space();
    long count = count_blocks(take_block);
    std::cout << count;
    return output_status();
}
