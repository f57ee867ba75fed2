#include "expected_tables.h"
#include "multab.h"
#include "text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The shapes in the order of expected_tables.
const table_shape shapes[] = {shape_full, shape_lower, shape_upper};

TEST(MultabTable, WritesEachShapeByteForByte) {
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(expected_tables[k].program);
        std::ostringstream out;
        put_table(out, shapes[k]);
        EXPECT_EQ(out.str(), std::string(multab_header) + expected_tables[k].rows);
    }
}

// The column layout rests on every item taking exactly five places: a narrower or wider field
// shows as a line of the wrong length, whichever row it is in.
TEST(MultabTable, LinesHaveFieldWidthLengths) {
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(expected_tables[k].program);
        std::ostringstream out;
        put_table(out, shapes[k]);
        std::vector<std::string> lines = lines_of(out.str());
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[0].size(), 50u);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::size_t want = shapes[k] == shape_lower ? 5 * (i + 1) : 50;
            EXPECT_EQ(lines[i].size(), want) << "row " << i;
        }
    }
}

TEST(MultabTable, HeaderIsSharedAndEndsItsLine) {
    std::ostringstream out;
    put_header(out);
    EXPECT_EQ(out.str(), multab_header);
}

} // namespace
