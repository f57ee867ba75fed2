// What the harness starts on pipes is checked, bounded and ended with its test: a failed fork is
// a failed run, a signal never goes to every process, what a child started goes with it however
// the test ends, and a command has 1 GiB of address space. The same on a terminal, and the
// terminal's write, are in harness_children_terminal_e2e_test.cpp.
#include "child_checks.h"
#include "process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A failed fork, before the keeper runs (the keeper's own) or after, is a failed run with the
// system's reason: no result of a program that never ran, and no pid of -1 waited for or killed.
TEST(HarnessChildren, AFailedForkIsAFailedRunThatGivesTheReason) {
    for (bool keeper_running : {false, true}) {
        SCOPED_TRACE(keeper_running ? "the keeper running" : "before the keeper");
        if (keeper_running) {
            ASSERT_EQ(run_command({"true"}, {}).exit_code, 0);
        }
        failing_fork failing(EAGAIN);
        run_result r;
        std::vector<std::string> said = failures_of([&] { r = run_command({"true"}, {}); });
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("fork: Resource temporarily unavailable"), std::string::npos)
            << said[0];
        EXPECT_EQ(r.exit_code, -1);
        EXPECT_EQ(r.signal, 0);
        EXPECT_FALSE(r.timed_out);
    }
}

// Signal 0 only asks whether the process is there: were it sent to -1, nothing would notice.
TEST(HarnessChildren, NoSignalGoesToAPidThatNamesNoOneProcess) {
    const struct {
        const char* why;
        std::function<bool()> send;
        const char* said;
    } cases[] = {
        {"a process of pid -1", [] { return signal_process(-1, 0); }, "pid -1"},
        {"a process of pid 0", [] { return signal_process(0, 0); }, "pid 0"},
        {"the group of pid -1", [] { return signal_group(-1, 0); }, "pid -1"},
        {"the group of pid 1, which would be every process", [] { return signal_group(1, 0); },
         "pid 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        bool sent = true;
        std::vector<std::string> said = failures_of([&] { sent = c.send(); });
        EXPECT_FALSE(sent);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(std::string("no process to signal: ") + c.said), std::string::npos)
            << said[0];
    }
    EXPECT_TRUE(signal_process(getpid(), 0));
}

// A pipeline, a process left running in the background: whether the run's deadline or the end
// of its command ends the run, they end with it.
TEST(HarnessChildren, WhatARunStartedEndsWithIt) {
    const struct {
        const char* why;
        double timeout_seconds;
        const char* line; // after "MARK=...;"
        bool timed_out;
    } cases[] = {
        {"a pipeline at the run's deadline", 1, "sleep $M | sleep $M & echo started; wait", true},
        {"a process in the background once the command ended", 10,
         "sleep $M </dev/null >/dev/null 2>&1 & echo started", false},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string mark = mark_of(++number);
        run_options o;
        o.timeout_seconds = c.timeout_seconds;
        run_result r = run_command({"sh", "-c", "M=" + mark + "; " + c.line}, o);
        EXPECT_EQ(r.timed_out, c.timed_out);
        EXPECT_EQ(r.out, "started\n");
        EXPECT_TRUE(marked_sleeps_end(mark)) << "a sleep outlived its run";
    }
}

// A test process killed with SIGKILL runs no code of its own: its keeper ends the pipeline that
// it was running.
TEST(HarnessKeeper, APipelineEndsWhenTheTestProcessIsKilled) {
    const std::string inner = killed_run();
    if (!inner.empty()) {
        killed_once_two_run(inner);
        run_options o;
        o.timeout_seconds = 20;
        run_command({"sh", "-c", "sleep " + inner + " | sleep " + inner}, o);
        ADD_FAILURE() << "the test process was not killed";
        return;
    }
    expect_sleeps_end_with_killed_run(mark_of(1));
}

// Every command without a cap of its own, a shell's line as much as a program, runs in 1 GiB of
// address space; its own cap comes in place of it.
TEST(HarnessChildren, ACommandHasOneGibibyteOfAddressSpaceUnlessItHasACapOfItsOwn) {
    if (command_address_space() == 0)
        GTEST_SKIP() << "commands run uncapped in this build";
    EXPECT_EQ(run_command({"sh", "-c", "ulimit -v; ulimit -H -v"}, {}).out, "1048576\n1048576\n");
    run_options own;
    own.address_space = 64 << 20;
    EXPECT_EQ(run_command({"sh", "-c", "ulimit -v"}, own).out, "65536\n");
}

} // namespace
