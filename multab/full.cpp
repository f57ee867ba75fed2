/*
 * Hands standard output to puttable; output_status then gives the exit code.
 */
#include "multab.h"
#include "writecheck.h"

#include <iostream>

int main() {
    puttable(std::cout, multab_full);
    return output_status("multab-full");
}
