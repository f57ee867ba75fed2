#include "process.h"
#include "pty.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <utility>

namespace {

// Whether `fd` is an open descriptor of this process.
bool is_open(int fd) {
    return fd >= 0 && fcntl(fd, F_GETFD) != -1;
}

// A child that lives until it is ended, waiting in a read of its terminal.
pty_child waiting_child() {
    return pty_start_command({"sh", "-c", "read line"});
}

// The child on a terminal and the terminal's two descriptors belong to the pty_child: when it
// goes, however the test left, the child is killed and collected (no process, not even one
// that has ended and waits to be collected) and both descriptors are closed.
TEST(HarnessTerminalChild, TheChildAndItsTerminalGoWithTheirOwner) {
    pid_t pid = -1;
    int master = -1;
    int slave = -1;
    {
        pty_child c = waiting_child();
        pid = c.pid();
        master = c.master();
        slave = c.slave();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(await_sleep(pid, 10)) << "the child is not waiting";
        EXPECT_TRUE(is_open(master) && is_open(slave));
    }
    EXPECT_EQ(process_state(pid), 0) << "the child outlived its owner";
    EXPECT_FALSE(is_open(master)) << "the master side was left open";
    EXPECT_FALSE(is_open(slave)) << "the slave side was left open";
}

// What the child started in its process group goes with it, the commands of a shell's line,
// even those that the terminal's hangup would not end.
TEST(HarnessTerminalChild, WhatTheChildStartedGoesWithIt) {
    pid_t started = -1;
    {
        pty_child c =
            pty_start_command({"sh", "-c", "trap '' HUP; sleep 60 & echo started:$!; wait"});
        ASSERT_TRUE(pty_wait_for(c, "started:", 10)) << pty_excerpt(c);
        const std::size_t at = c.seen.find("started:") + 8;
        ASSERT_TRUE(pty_wait_for(c, "\r\n", 10, at)) << pty_excerpt(c);
        started = std::stoi(c.seen.substr(at));
        ASSERT_TRUE(await_sleep(started, 10)) << "the shell started nothing";
    }
    EXPECT_TRUE(await_end(started, 10)) << "what the child started outlived it";
}

// Moved, the child goes with the move: the new owner ends it, and an owner that is given
// another child ends the one it had.
TEST(HarnessTerminalChild, AMoveHandsTheChildOver) {
    pty_child first = waiting_child();
    const pid_t pid = first.pid();
    ASSERT_GT(pid, 0);
    pty_child second = std::move(first);
    EXPECT_EQ(second.pid(), pid);
    EXPECT_EQ(first.pid(), -1); // NOLINT(bugprone-use-after-move): a moved-from owner owns nothing
    EXPECT_EQ(first.master(), -1);
    ASSERT_TRUE(await_sleep(pid, 10)) << "the move ended the child";
    second = waiting_child();
    EXPECT_EQ(process_state(pid), 0) << "the child given up was left running";
    EXPECT_GT(second.pid(), 0);
    EXPECT_NE(second.pid(), pid);
}

// A step that fails in the child is said where the test reads: on the terminal.
TEST(HarnessTerminalChild, AProgramThatCannotStartSaysSoOnTheTerminal) {
    pty_child c = pty_start_command({"/nonexistent/program"});
    int status = pty_finish(c, 10);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "status " << status;
    EXPECT_EQ(c.seen, "harness: cannot start /nonexistent/program\r\n");
    EXPECT_EQ(c.pid(), -1) << "a child collected is no longer owned";
}

} // namespace
