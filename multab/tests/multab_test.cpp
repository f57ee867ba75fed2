#include "e2e.h"
#include "multab.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const header = "    *    1    2    3    4    5    6    7    8    9\n";

struct tablecase {
    const char* program;
    multabshape shape;
    const char* rows; // everything after the header
};

const tablecase tables[] = {
    {"multab-full", multab_full,
     "    1    1    2    3    4    5    6    7    8    9\n"
     "    2    2    4    6    8   10   12   14   16   18\n"
     "    3    3    6    9   12   15   18   21   24   27\n"
     "    4    4    8   12   16   20   24   28   32   36\n"
     "    5    5   10   15   20   25   30   35   40   45\n"
     "    6    6   12   18   24   30   36   42   48   54\n"
     "    7    7   14   21   28   35   42   49   56   63\n"
     "    8    8   16   24   32   40   48   56   64   72\n"
     "    9    9   18   27   36   45   54   63   72   81\n"},
    {"multab-lower", multab_lower,
     "    1    1\n"
     "    2    2    4\n"
     "    3    3    6    9\n"
     "    4    4    8   12   16\n"
     "    5    5   10   15   20   25\n"
     "    6    6   12   18   24   30   36\n"
     "    7    7   14   21   28   35   42   49\n"
     "    8    8   16   24   32   40   48   56   64\n"
     "    9    9   18   27   36   45   54   63   72   81\n"},
    {"multab-upper", multab_upper,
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

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each program writes its whole table, nothing on standard error, and ends by itself; input it
// is given is not read.
TEST(MultabEndToEnd, WritesWholeTable) {
    for (const tablecase& t : tables) {
        for (const char* input : {"", "7\n"}) {
            SCOPED_TRACE(std::string(t.program) + " with input \"" + input + "\"");
            run_result r = run_program(t.program, input);
            expect_output(r, std::string(header) + t.rows, 0);
            EXPECT_EQ(r.err, "");
        }
    }
}

// The column layout rests on every item taking exactly five places: a narrower or wider field
// shows as a line of the wrong length, whichever row it is in.
TEST(MultabTable, LinesHaveFieldWidthLengths) {
    for (const tablecase& t : tables) {
        SCOPED_TRACE(t.program);
        std::ostringstream out;
        puttable(out, t.shape);
        std::vector<std::string> lines = lines_of(out.str());
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[0].size(), 50u);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::size_t want = t.shape == multab_lower ? 5 * (i + 1) : 50;
            EXPECT_EQ(lines[i].size(), want) << "row " << i;
        }
    }
}

TEST(MultabEndToEnd, AFullDiskIsAnErrorNotSuccess) {
    if (!native_run())
        GTEST_SKIP();
    for (const char* program : {"multab-full", "multab-lower", "multab-upper"}) {
        SCOPED_TRACE(program);
        expect_write_error(program, run_options());
    }
}

TEST(MultabTable, HeaderIsSharedAndEndsItsLine) {
    std::ostringstream out;
    putheader(out);
    EXPECT_EQ(out.str(), header);
}

} // namespace
