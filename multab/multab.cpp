#include "multab.h"

#include <iomanip>

void put_header(std::ostream& out) {
    out << std::setw(cell_width) << "*";
    for (int column = 1; column <= table_order; ++column)
        out << std::setw(cell_width) << column;
    out << std::endl;
}

namespace {

// The lower triangle stops at the diagonal; the other shapes run the full width.
int last_column(int i, table_shape shape) {
    return shape == shape_lower ? i : table_order;
}

void put_cell(std::ostream& out, int i, int j, table_shape shape) {
    // The upper triangle keeps the columns aligned by writing a blank field where a product
    // below the diagonal would stand.
    if (shape == shape_upper && j < i)
        out << std::setw(cell_width) << " ";
    else
        out << std::setw(cell_width) << i * j;
}

} // namespace

void put_row(std::ostream& out, int i, table_shape shape) {
    out << std::setw(cell_width) << i;
    for (int j = 1; j <= last_column(i, shape); ++j)
        put_cell(out, i, j, shape);
    out << std::endl;
}

void put_table(std::ostream& out, table_shape shape) {
    put_header(out);
    for (int i = 1; i <= table_order; ++i)
        put_row(out, i, shape);
}
