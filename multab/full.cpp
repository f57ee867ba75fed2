#include "multab.h"

#include <iostream>

int main() {
    puttable(std::cout, multab_full);
    return 0;
}
