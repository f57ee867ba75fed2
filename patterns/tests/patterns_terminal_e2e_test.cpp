#include "process.h"
#include "pty.h"

#include <gtest/gtest.h>

namespace {

// A person at the console sees each figure while the program waits for the next count, and
// ending the input ends the program quietly.
TEST(PatternsEndToEnd, FigureShowsWhileWaitingForNextCount) {
    if (!native_run())
        GTEST_SKIP();
    pty_child c = pty_start("hashsteps");
    pty_write(c, "2\n");
    // The terminal turns each line feed into CR LF.
    EXPECT_TRUE(pty_wait_for(c, " # # \r\n  # \r\n", 10));
    pty_write(c, "\x04");
    EXPECT_EQ(pty_finish(c, 10), 0);
}

} // namespace
