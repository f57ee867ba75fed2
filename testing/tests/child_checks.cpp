/*
 * Catches the failures a piece of work reports, makes the harness's forks fail, and checks that
 * child processes really end. Children are found by scanning /proc for a sleep whose argument is a
 * mark, so the checks need no pid from whoever started them. The killed-run check starts the test
 * binary again with an environment variable set; that second process sees the mark, starts its
 * sleeps and kills itself, while the first waits for the sleeps to go.
 */
#include "child_checks.h"

#include "fdio.h"
#include "keeper.h"
#include "process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

std::vector<std::string> failures_of(const std::function<void()>& work) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter catching(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        work();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.emplace_back(results.GetTestPartResult(i).message());
    return messages;
}

failing_fork::failing_fork(int error) {
    harness_fork_error = error;
}

failing_fork::~failing_fork() {
    // Resets to 0, not to an earlier value, so two of these must not overlap.
    harness_fork_error = 0;
}

std::vector<pid_t> marked_sleeps(const std::string& mark) {
    // The kernel ends each argument in cmdline with a NUL. The whole text must match, so a shell
    // whose line merely mentions the mark is not counted.
    const std::string wanted = std::string("sleep") + '\0' + mark + '\0';
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return found;
    while (const dirent* e = readdir(proc)) {
        // Names that are not numbers, such as "self", give 0 and are dropped by the pid > 0 test
        // below.
        pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        // Read without a stream, which would throw for a process gone since the file was opened.
        std::string line;
        owned_fd cmdline(open(("/proc/" + std::string(e->d_name) + "/cmdline").c_str(), O_RDONLY));
        if (cmdline.get() >= 0)
            while (read_some(cmdline.get(), line) && line.size() < 4096)
                ;
        char state = process_state(pid);
        if (pid > 0 && line == wanted && state != 'Z' && state != 'X' && state != 0)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

std::string mark_of(int number) {
    // Process 1234 with number 2 gives "600.12342", a little over ten minutes for sleep.
    return "600." + std::to_string(getpid()) + std::to_string(number);
}

bool marked_sleeps_end(const std::string& mark) {
    auto deadline = deadline_after(10);
    while (!marked_sleeps(mark).empty()) {
        if (remaining_ms(deadline) == 0) {
            for (pid_t pid : marked_sleeps(mark))
                kill(pid, SIGKILL);
            return false;
        }
        usleep(5000);
    }
    return true;
}

namespace {

const char killed_run_variable[] = "HARNESS_KILLED_RUN";

} // namespace

std::string killed_run() {
    const char* how = std::getenv(killed_run_variable);
    return how != nullptr ? how : "";
}

void killed_once_two_run(const std::string& mark) {
    // The mark is captured by copy because the detached thread outlives this call.
    std::thread([mark] {
        auto deadline = deadline_after(15);
        while (marked_sleeps(mark).size() < 2 && remaining_ms(deadline) > 0)
            usleep(5000);
        // Reached after 15 s even without two sleeps, well before the 30 s the outer run allows.
        raise(SIGKILL);
    }).detach();
}

void expect_sleeps_end_with_killed_run(const std::string& mark) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    // readlink adds no terminator, hence the byte kept free above.
    self[length] = '\0';
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    run_options o;
    o.timeout_seconds = 30;
    o.env = {std::string(killed_run_variable) + "=" + mark};
    run_result r = run_command(
        {self, std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()}, o);
    EXPECT_EQ(r.signal, SIGKILL) << r.out << r.err;
    EXPECT_TRUE(marked_sleeps_end(mark)) << "a sleep outlived the test process";
}
