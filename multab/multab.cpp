#include "multab.h"

#include <iomanip>

void putheader(std::ostream& out) {
    out << std::setw(multab_field) << "*";
    for (int k = 1; k <= multab_size; ++k)
        out << std::setw(multab_field) << k;
    out << std::endl;
}

namespace {

// The lower triangle stops at the diagonal; the other shapes run the full width.
int lastcolumn(int i, multabshape shape) {
    return shape == multab_lower ? i : multab_size;
}

void putcell(std::ostream& out, int i, int j, multabshape shape) {
    // The upper triangle keeps the columns aligned by writing a blank field where a product
    // below the diagonal would stand.
    if (shape == multab_upper && j < i)
        out << std::setw(multab_field) << " ";
    else
        out << std::setw(multab_field) << i * j;
}

} // namespace

void putrow(std::ostream& out, int i, multabshape shape) {
    out << std::setw(multab_field) << i;
    for (int j = 1; j <= lastcolumn(i, shape); ++j)
        putcell(out, i, j, shape);
    out << std::endl;
}

void puttable(std::ostream& out, multabshape shape) {
    putheader(out);
    for (int i = 1; i <= multab_size; ++i)
        putrow(out, i, shape);
}
