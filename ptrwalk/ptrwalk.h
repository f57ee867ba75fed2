#pragma once

#include <ostream>

constexpr int ptrwalk_size = 5;

// Walks a cursor over `a` (forward one, forward three, back one), writing each element it reads
// followed by `gap` and then, after adding 1 to the element under it, that element and a line
// end. Only a[3] changes.
void ptrwalk(std::ostream& out, int (&a)[ptrwalk_size], const char* gap);
