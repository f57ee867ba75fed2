/*
 * Has puttable write to standard output, then exits with output_status's result.
 */
#include "multab.h"
#include "writecheck.h"

#include <iostream>

int main() {
    puttable(std::cout, multab_lower);
    return output_status("multab-lower");
}
