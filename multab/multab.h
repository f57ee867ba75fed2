#pragma once

#include <ostream>

// The three tables share their header and their row numbers; they differ only in which cells of
// a row hold a product.
enum table_shape { shape_full, shape_lower, shape_upper };

constexpr int table_order = 9;
// Wide enough for "81" with room to spare, so the columns stay apart.
constexpr int cell_width = 5;

// "*" and the column numbers 1 to 9, each right-aligned in its field, then a line end.
void put_header(std::ostream& out);
// Row i: its number, then the cells the shape gives it, then a line end.
void put_row(std::ostream& out, int i, table_shape shape);
// The header and the nine rows.
void put_table(std::ostream& out, table_shape shape);
