#include "ptrwalk.h"

void walk_array(std::ostream& out, int (&a)[walk_size], const char* gap) {
    int* p = a;
    ++p;
    out << *p << gap;
    p += 3;
    out << *p << gap;
    // Read before stepping back: the last element is written twice, once from each step.
    out << *p << gap;
    --p;
    ++*p;
    out << *p << std::endl;
}
