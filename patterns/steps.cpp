/*
 * Hands both streams and putsteps to readfigures, whose result becomes the exit code.
 */
#include "figures.h"

#include <iostream>

int main() {
    return readfigures(std::cin, std::cout, putsteps, "hashsteps");
}
