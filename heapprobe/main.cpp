#include "addrlimit.h"
#include "heapprobe.h"
#include "writecheck.h"

#include <iostream>

int main() {
    cap_address_space();
    long count = count_blocks(take_block);
    std::cout << count;
    return output_status("heapprobe");
}
