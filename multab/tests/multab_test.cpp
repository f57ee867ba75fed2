#include "expected_tables.h"
#include "multab.h"
#include "text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(MultabTable, WritesEachShapeByteForByte) {
    for (const expected_table& t : expected_tables) {
        SCOPED_TRACE(t.program);
        std::ostringstream out;
        put_table(out, t.shape);
        EXPECT_EQ(out.str(), std::string(multab_header) + t.rows);
    }
}

// The column layout rests on every item taking exactly five places: a narrower or wider field
// shows as a line of the wrong length, whichever row it is in.
TEST(MultabTable, LinesHaveFieldWidthLengths) {
    for (const expected_table& t : expected_tables) {
        SCOPED_TRACE(t.program);
        std::ostringstream out;
        put_table(out, t.shape);
        std::vector<std::string> lines = lines_of(out.str());
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[0].size(), 50u);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::size_t want = t.shape == shape_lower ? 5 * (i + 1) : 50;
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
