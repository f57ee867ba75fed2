#pragma once

#include <ostream>

// A figure of n rows of hash marks; a count of 0 or less gives no rows.
using figure_writer = void (*)(std::ostream& out, int n);

// Row i: the first mark in a field of 60 - i places, so the apex stands in column 59, then
// 2 * (i - 1) more marks.
void put_pyramid(std::ostream& out, int n);
// Row i: the first "# " in a field of i + 2 places, so each row starts one column further
// right, then n - i more of them.
void put_steps(std::ostream& out, int n);
