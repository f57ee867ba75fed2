#pragma once

#include <istream>
#include <ostream>

// A figure of n rows of hash marks; a count of 0 or less gives no rows.
using figurewriter = void (*)(std::ostream& out, int n);

// Row i: the first mark in a field of 60 - i places, so the apex stands in column 59, then
// 2 * (i - 1) more marks.
void putpyramid(std::ostream& out, int n);
// Row i: the first "# " in a field of i + 2 places, so each row starts one column further
// right, then n - i more of them.
void putsteps(std::ostream& out, int n);

// Reads counts from `in` and writes the figure of each to `out` until the input ends (status 0)
// or holds a word that is not an int (a message on standard error naming `program`, status 1).
int readfigures(std::istream& in, std::ostream& out, figurewriter figure, const char* program);
