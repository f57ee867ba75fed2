#include "multab.h"
#include "writecheck.h"

#include <iostream>

int main() {
    puttable(std::cout, multab_upper);
    return output_status("multab-upper");
}
