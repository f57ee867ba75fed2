#include "ptrwalk.h"

void walk_array(std::ostream& out, int (&a)[walk_size], const char* gap) {
    int* p = a;
    ++p;
    out << *p << gap;
    p += 3;
    out << *p << gap;
    // Read again where the pointer stands: the last element is written twice before the step back.
    out << *p << gap;
    --p;
    ++*p;
    out << *p << std::endl;
}
