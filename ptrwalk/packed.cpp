/*
 * Passes five integers to ptrwalk and exits with output_status's result.
 */
#include "ptrwalk.h"
#include "writecheck.h"

#include <iostream>

int main() {
    int a[ptrwalk_size] = {10, 20, 30, 40, 50};
    ptrwalk(std::cout, a, "");
    return output_status("ptrwalk-packed");
}
