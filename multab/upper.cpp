#include "multab.h"

#include <iostream>

int main() {
    puttable(std::cout, multab_upper);
    return 0;
}
