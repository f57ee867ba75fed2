/*
 * Runs both walk programs and checks their exact output, exit code and silence on standard error,
 * then how they answer a failed write.
 */
#include "checks.h"

#include <gtest/gtest.h>

namespace {

// The closing 41 is the fourth element, 40, after the walk adds 1 to it.
TEST(PtrwalkEndToEnd, WritesOneFixedLine) {
    struct {
        const char* program;
        const char* line;
    } cases[] = {
        {"ptrwalk", "20 50 50 41\n"},
        {"ptrwalk-packed", "20505041\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        run_result r = run_program(c.program, "");
        expect_output(r, c.line, 0);
        EXPECT_EQ(r.err, "");
    }
}

TEST(PtrwalkEndToEnd, AFullDiskIsAnErrorNotSuccess) {
    if (!native_run())
        GTEST_SKIP();
    for (const char* program : {"ptrwalk", "ptrwalk-packed"}) {
        SCOPED_TRACE(program);
        expect_write_error(program, run_options());
    }
}

} // namespace
