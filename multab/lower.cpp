#include "multab.h"

#include <iostream>

int main() {
    puttable(std::cout, multab_lower);
    return 0;
}
