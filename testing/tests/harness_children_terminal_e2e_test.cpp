// What the harness starts on a terminal is checked, bounded and ended with its test, as on pipes
// (harness_children_test.cpp); and a write to the terminal has a deadline.
#include "bounded.h"
#include "child_checks.h"
#include "process.h"
#include "pty.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(HarnessTerminalChildren, AFailedForkIsAFailedStartThatGivesTheReason) {
    for (bool keeper_running : {false, true}) {
        SCOPED_TRACE(keeper_running ? "the keeper running" : "before the keeper");
        if (keeper_running) {
            pty_child c = pty_start_command({"true"});
            ASSERT_EQ(pty_finish(c, 10), 0);
        }
        failing_fork failing(EAGAIN);
        pid_t pid = 0;
        std::vector<std::string> said =
            failures_of([&] { pid = pty_start_command({"true"}).pid(); });
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("fork: Resource temporarily unavailable"), std::string::npos)
            << said[0];
        EXPECT_EQ(pid, -1);
    }
}

// A shell's jobs, in process groups of their own and deaf to the terminal's hangup, end with the
// terminal child: given up, or at pty_finish's deadline.
TEST(HarnessTerminalChildren, WhatAChildStartedEndsWithIt) {
    const struct {
        const char* why;
        bool finish; // ended by pty_finish's deadline, else by its owner going
    } cases[] = {
        {"a terminal child given up", false},
        {"a terminal child at the finish's deadline", true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string mark = mark_of(++number);
        {
            pty_child child = pty_start_command(
                {"bash", "-c",
                 "trap '' HUP; set -m; M=" + mark + "; sleep $M & sleep $M & echo started; wait"});
            EXPECT_TRUE(pty_wait_for(child, "started", 10)) << pty_excerpt(child);
            if (c.finish) {
                EXPECT_EQ(pty_finish(child, 0.5), -1);
            }
        }
        EXPECT_TRUE(marked_sleeps_end(mark)) << "a sleep outlived its terminal child";
    }
}

// A test process killed with SIGKILL runs no code of its own: its keeper ends the shell on the
// terminal it was driving, and the shell's jobs.
TEST(HarnessTerminalKeeper, AShellsJobsEndWhenTheTestProcessIsKilled) {
    const std::string inner = killed_run();
    if (!inner.empty()) {
        killed_once_two_run(inner);
        pty_child c = pty_start_command(
            {"bash", "-c", "trap '' HUP; set -m; M=" + inner + "; sleep $M & sleep $M & wait"});
        pty_drain(c, 20);
        ADD_FAILURE() << "the test process was not killed";
        return;
    }
    expect_sleeps_end_with_killed_run(mark_of(1));
}

TEST(HarnessTerminalChildren, ACommandHasOneGibibyteOfAddressSpace) {
    if (command_address_space() == 0)
        GTEST_SKIP() << "commands run uncapped in this build";
    pty_child c = pty_start_command({"sh", "-c", "ulimit -v; ulimit -H -v"});
    EXPECT_EQ(pty_finish(c, 10), 0);
    EXPECT_EQ(c.seen, "1048576\r\n1048576\r\n");
}

// A write the terminal does not take fails at its deadline, and says what it was writing.
TEST(HarnessTerminalWrite, AWriteThatTheTerminalDoesNotTakeFailsAndNamesTheBytes) {
    const struct {
        const char* why;
        bool terminal; // false: the pty_child has none, and each write fails at once
        const char* said;
    } cases[] = {
        {"a child that never reads", true,
         "the terminal took no more of \"typed and never read\\n"},
        {"no terminal", false, "cannot type \"typed and never read\\n"},
    };
    std::string text;
    while (text.size() < (1 << 20))
        text += "typed and never read\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto child = std::make_shared<pty_child>();
        if (c.terminal) {
            *child = pty_start_command({"sh", "-c", "stty -echo; echo reading; exec sleep 60"});
            ASSERT_TRUE(pty_wait_for(*child, "reading", 10)) << pty_excerpt(*child);
        }
        // A write without a deadline would never end: it runs on a thread that is given up.
        auto said = std::make_shared<std::vector<std::string>>();
        auto written = std::make_shared<bool>(true);
        ASSERT_TRUE(ends_within(20, [child, text, said, written] {
            *said = failures_of([&] { *written = pty_write(*child, text, 0.5); });
        })) << "the write did not end at its deadline";
        EXPECT_FALSE(*written);
        ASSERT_EQ(said->size(), 1u);
        EXPECT_NE(said->front().find(c.said), std::string::npos) << said->front();
    }
}

} // namespace
