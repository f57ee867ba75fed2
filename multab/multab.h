#pragma once

#include <ostream>

// The three tables share their header and their row numbers; they differ only in which cells of
// a row hold a product.
enum multabshape { multab_full, multab_lower, multab_upper };

constexpr int multab_size = 9;
// Wide enough for "81" with room to spare, so the columns stay apart.
constexpr int multab_field = 5;

// "*" and the column numbers 1 to 9, each right-aligned in its field, then a line end.
void putheader(std::ostream& out);
// Row i: its number, then the cells the shape gives it, then a line end.
void putrow(std::ostream& out, int i, multabshape shape);
// The header and the nine rows.
void puttable(std::ostream& out, multabshape shape);
