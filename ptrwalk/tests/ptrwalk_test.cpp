#include "ptrwalk.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The walk works on the caller's array: it reads elements 2, 5, 5 and 4 and changes only the
// fourth. Values unlike the program's own show which elements were read; under
// AddressSanitizer a cursor that left the array would be caught as well.
TEST(PtrwalkCursor, ReadsAndChangesOnlyWhereItWalks) {
    struct {
        int start[walk_size];
        const char* gap;
        const char* line;
        int after[walk_size];
    } cases[] = {
        {{10, 20, 30, 40, 50}, " ", "20 50 50 41\n", {10, 20, 30, 41, 50}},
        {{11, 22, 33, 44, 55}, ",", "22,55,55,45\n", {11, 22, 33, 45, 55}},
        {{-1, 0, 7, -1, 9}, "", "0990\n", {-1, 0, 7, 0, 9}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream out;
        walk_array(out, c.start, c.gap);
        EXPECT_EQ(out.str(), c.line);
        for (int k = 0; k < walk_size; ++k)
            EXPECT_EQ(c.start[k], c.after[k]) << "element " << k + 1;
    }
}

} // namespace
