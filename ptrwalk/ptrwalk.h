#pragma once

#include <ostream>

constexpr int walk_size = 5;

// Walks a cursor over `a` (forward one, forward three, back one), writing each element it reads
// followed by `gap` and then, after adding 1 to the element under it, that element and a line
// end. Only a[3] changes.
void walk_array(std::ostream& out, int (&a)[walk_size], const char* gap);
