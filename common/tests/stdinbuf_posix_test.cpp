#include "fdio.h"
#include "numsource.h"
#include "standard_input.h"
#include "stdinbuf.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

struct source_case {
    const char* why;
    int (*open_input)();
    read_status ends; // how the third read of an int ends
    int error;
};

const source_case source_cases[] = {
    {"a pipe that ends", [] { return pipe_holding("5\n6\n"); }, read_end, 0},
    {"a directory", [] { return open("/", O_RDONLY); }, read_error, EISDIR},
    {"closed", [] { return -1; }, read_error, EBADF},
};

TEST(StdinBuffer, TellsAReadErrorFromTheEndOfTheInput) {
    for (const source_case& c : source_cases) {
        SCOPED_TRACE(c.why);
        standard_input_as input(c.open_input());
        stdin_buffer buffer;
        std::istream in(&buffer);
        number_source numbers(in);
        read_failure failure;
        int value = 0;
        if (c.ends == read_end) {
            EXPECT_EQ(read_number(numbers, value, failure), read_ok);
            EXPECT_EQ(read_number(numbers, value, failure), read_ok);
            EXPECT_EQ(value, 6);
        }
        EXPECT_EQ(read_number(numbers, value, failure), c.ends);
        EXPECT_EQ(failure.error, c.error);
        EXPECT_EQ(input_error(in), c.error);
        // Once ended, the input stays ended the same way.
        EXPECT_EQ(read_number(numbers, value, failure), c.ends);
        EXPECT_EQ(buffer.error(), c.error);
    }
}

// The ways standard input may come: the number programs read a pipe as it comes, threadtree a
// byte at a time.
struct source {
    const char* why;
    int (*open_input)(const std::string& bytes);
    std::size_t read_size; // what limit_reads is given, or 0
};

const source sources[] = {
    {"a file", file_holding, 0},
    {"a pipe", pipe_holding, 0},
    {"a file, a byte a read", file_holding, 1},
    {"a pipe, a byte a read", pipe_holding, 1},
};

// Every int read from standard input holding `bytes`, at most ten, then how reading ended.
std::string read_ints(const source& from, const std::string& bytes) {
    standard_input_as input(from.open_input(bytes));
    stdin_buffer buffer;
    if (from.read_size != 0)
        buffer.limit_reads(from.read_size);
    std::istream in(&buffer);
    number_source numbers(in);
    read_failure failure;
    std::string seen;
    for (int i = 0; i < 10; ++i) {
        int value = 0;
        switch (read_number(numbers, value, failure)) {
        case read_ok:
            seen += std::to_string(value) + " ";
            continue;
        case read_end:
            return seen + "end";
        case read_bad:
            return seen + "bad " + shown_word(failure.word);
        case read_range:
            return seen + "range " + shown_word(failure.word);
        case read_error:
            return seen + (failure.error == utf16_input ? "UTF-16" : "error");
        }
    }
    return seen + "more";
}

const std::string utf8_mark = "\xef\xbb\xbf";

const struct {
    std::string input;
    const char* read;
} mark_cases[] = {
    {utf8_mark + "12 3", "12 3 end"},
    {utf8_mark + "\n12", "12 end"},
    {utf8_mark, "end"},
    // Only at the very start, and only whole.
    {" " + utf8_mark + "1", "bad \\xef\\xbb\\xbf1"},
    {"1 " + utf8_mark + "1", "1 bad \\xef\\xbb\\xbf1"},
    {utf8_mark + utf8_mark + "1", "bad \\xef\\xbb\\xbf1"},
    {"\xef\xbb"
     "12",
     "bad \\xef\\xbb12"},
    {"\xef\xbb", "bad \\xef\\xbb"},
    {"\xef", "bad \\xef"},
    {"\xef 1", "bad \\xef"},
    {"\xff"
     "1",
     "bad \\xff1"},
    {"\xfe", "bad \\xfe"},
    {as_utf16("12"), "UTF-16"},
    {as_utf16("12", false), "UTF-16"},
    {as_utf16(""), "UTF-16"},
    {" " + as_utf16("1"), "bad \\xff\\xfe1\\x00"},
};

TEST(StdinBuffer, SkipsAUtf8MarkAtTheStartAndEndsAtAUtf16One) {
    for (const source& from : sources) {
        for (const auto& c : mark_cases) {
            SCOPED_TRACE(std::string(from.why) + ": " + ::testing::PrintToString(c.input));
            EXPECT_EQ(read_ints(from, c.input), c.read);
        }
    }
}

// Where the handler below says that it ran.
int signal_handled[2] = {-1, -1};

void note_signal(int /*sig*/) {
    char byte = 1;
    if (write(signal_handled[1], &byte, 1) < 0) {
        // The test then sees no signal and says so.
    }
}

// Whether thread `tid` of this process is waiting in read(2) on standard input.
bool waits_in_read(pid_t tid) {
    std::ifstream call("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    std::string fd;
    call >> number >> fd;
    return number == SYS_read && fd == "0x0";
}

// A signal that interrupts the wait for input is no end of the input and no error. The programs
// install no handler that could do that (the game's restart the calls they interrupt), but a
// run-time or a library may. Here the test installs one without SA_RESTART, so that read(2)
// really ends with EINTR: the signal goes to the reading thread once it is seen waiting in the
// read on an empty pipe, and the bytes follow only after the handler has run.
TEST(StdinBuffer, AReadThatASignalInterruptsIsTriedAgain) {
    int data[2];
    ASSERT_EQ(pipe(data), 0);
    ASSERT_EQ(pipe(signal_handled), 0);
    struct sigaction action {};
    struct sigaction old {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
    standard_input_as input(data[0]);

    const auto reader = static_cast<pid_t>(syscall(SYS_gettid));
    const pthread_t reading_thread = pthread_self();
    bool was_waiting = false;
    bool handled = false;
    std::thread writer([&] {
        auto deadline = deadline_after(10);
        while (!(was_waiting = waits_in_read(reader)) && remaining_ms(deadline) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pthread_kill(reading_thread, SIGUSR1);
        pollfd note{signal_handled[0], POLLIN, 0};
        handled = poll(&note, 1, 10000) == 1;
        if (write(data[1], "42\n", 3) != 3)
            ADD_FAILURE() << "the pipe took no bytes";
        close(data[1]);
    });
    char bytes[16] = {};
    long n = read_standard_input(bytes, sizeof bytes);
    int error = errno;
    writer.join();
    sigaction(SIGUSR1, &old, nullptr);
    close(signal_handled[0]);
    close(signal_handled[1]);

    EXPECT_TRUE(was_waiting) << "the read was never seen waiting";
    EXPECT_TRUE(handled) << "the signal's handler never ran";
    ASSERT_EQ(n, 3) << "the read ended with " << (n < 0 ? std::strerror(error) : "no error");
    EXPECT_EQ(std::string(bytes, 3), "42\n");
}

} // namespace
