#include "process.h"
#include "pty.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct prompt_case {
    const char* program;
    const char* answer; // as the terminal shows it
};

// On a terminal the answer to one number must be on the screen while the program waits for the
// next, the pre-test form's counter included although no line end follows it.
const prompt_case prompt_cases[] = {
    {"series-pretest", "1.6321206\r\n12"},
    {"series-posttest", "1.6321206\r\n"},
};

TEST(SeriesEndToEnd, ShowsEachAnswerBeforeReadingOn) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    for (const prompt_case& c : prompt_cases) {
        SCOPED_TRACE(c.program);
        pty_child child = pty_start(c.program);
        pty_write(child, "1\n");
        EXPECT_TRUE(pty_wait_for(child, c.answer, 10)) << pty_excerpt(child);
        pty_write(child, "\x04"); // end of input on an empty line
        EXPECT_EQ(pty_finish(child, 10), 0) << "wait status";
    }
}

// On a terminal, Ctrl-D after a number typed without Enter hands the number over; a second one
// is the end of the input. The program must answer and end there: reading once more would wait
// for a third Ctrl-D that the user has no reason to type.
TEST(SeriesEndToEnd, CtrlDTwiceAfterANumberEndsTheInput) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    for (const prompt_case& c : prompt_cases) {
        SCOPED_TRACE(c.program);
        pty_child child = pty_start(c.program);
        pty_write(child, "1\x04\x04");
        EXPECT_EQ(pty_finish(child, 5), 0) << "wait status; seen: " << pty_excerpt(child);
        // The terminal echoes the 1, not the Ctrl-Ds.
        EXPECT_EQ(child.seen, std::string("1") + c.answer);
    }
}

} // namespace
