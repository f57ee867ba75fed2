#pragma once

// What the harness's tests of its children share, on pipes and on terminals: failures caught,
// fork made to fail, sleeps found by a mark of their own, and a test process killed mid-run.

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// The test failures that `work` reports on this thread, caught instead of failing the test.
std::vector<std::string> failures_of(const std::function<void()>& work);

// While it lives, every fork of the harness fails with `error`.
struct failing_fork {
    explicit failing_fork(int error);
    ~failing_fork();
    failing_fork(const failing_fork&) = delete;
    failing_fork& operator=(const failing_fork&) = delete;
};

// The live processes that run `sleep MARK`.
std::vector<pid_t> marked_sleeps(const std::string& mark);
// A number of seconds no test waits for, and that no other test's sleep has: the `number`-th
// mark of this test process.
std::string mark_of(int number);
// Until no process runs `sleep MARK`: false when one still does after 10 s. What is left then is
// killed, by the pids found with the mark, so that a failed check leaves nothing behind either.
bool marked_sleeps_end(const std::string& mark);

// In a test process that is to be killed, the mark of the sleeps it starts (HARNESS_KILLED_RUN);
// nothing in the test process that starts it.
std::string killed_run();
// In the test process that is killed: once two processes run `sleep MARK`, kills it with SIGKILL
// as CTest's deadline would.
void killed_once_two_run(const std::string& mark);
// Runs the current test again in a test process of its own, with HARNESS_KILLED_RUN set to
// `mark`, and checks that it was killed and that its sleeps ended with it.
void expect_sleeps_end_with_killed_run(const std::string& mark);
