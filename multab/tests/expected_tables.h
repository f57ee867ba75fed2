/*
 * Holds the reference text for put_table and for the programs built on it. The header is kept once
 * because it does not depend on the shape, so a comparison joins multab_header and the rows of one
 * entry. Each entry pairs a program with its shape, which lets the same list serve tests that call
 * put_table and tests that run the program.
 */
#pragma once

// The three tables as each program must write them, byte for byte: the header, then the rows of
// each shape, with the program that writes it.

#include "multab.h"

// Ten fields of cell_width places, 50 characters before the line end.
inline const char* const multab_header = "    *    1    2    3    4    5    6    7    8    9\n";

struct expected_table {
    const char* program;
    table_shape shape;
    const char* rows; // everything after the header
};

// Lower row i ends after i products: row 3 is 5 * (3 + 1) = 20 characters long. Upper row i has i
// - 1 blank fields after its number: row 3 has 10 blanks before the field of its 9.
inline const expected_table expected_tables[] = {
    {"multab-full", shape_full,
     "    1    1    2    3    4    5    6    7    8    9\n"
     "    2    2    4    6    8   10   12   14   16   18\n"
     "    3    3    6    9   12   15   18   21   24   27\n"
     "    4    4    8   12   16   20   24   28   32   36\n"
     "    5    5   10   15   20   25   30   35   40   45\n"
     "    6    6   12   18   24   30   36   42   48   54\n"
     "    7    7   14   21   28   35   42   49   56   63\n"
     "    8    8   16   24   32   40   48   56   64   72\n"
     "    9    9   18   27   36   45   54   63   72   81\n"},
    {"multab-lower", shape_lower,
     "    1    1\n"
     "    2    2    4\n"
     "    3    3    6    9\n"
     "    4    4    8   12   16\n"
     "    5    5   10   15   20   25\n"
     "    6    6   12   18   24   30   36\n"
     "    7    7   14   21   28   35   42   49\n"
     "    8    8   16   24   32   40   48   56   64\n"
     "    9    9   18   27   36   45   54   63   72   81\n"},
    {"multab-upper", shape_upper,
     "    1    1    2    3    4    5    6    7    8    9\n"
     "    2         4    6    8   10   12   14   16   18\n"
     "    3              9   12   15   18   21   24   27\n"
     "    4                  16   20   24   28   32   36\n"
     "    5                       25   30   35   40   45\n"
     "    6                            36   42   48   54\n"
     "    7                                 49   56   63\n"
     "    8                                      64   72\n"
     "    9                                           81\n"},
};
