#include "checks.h"
#include "expected_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each program writes its whole table, nothing on standard error, and ends by itself; input it
// is given is not read.
TEST(MultabEndToEnd, WritesWholeTable) {
    for (const expected_table& t : expected_tables) {
        for (const char* input : {"", "7\n"}) {
            SCOPED_TRACE(std::string(t.program) + " with input \"" + input + "\"");
            run_result r = run_program(t.program, input);
            expect_output(r, std::string(multab_header) + t.rows, 0);
            EXPECT_EQ(r.err, "");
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

} // namespace
