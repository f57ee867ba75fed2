#include "pty.h"

#include "fdio.h"
#include "process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

pty_child pty_start(const std::string& name, const std::vector<std::string>& env) {
    return pty_start_command(program_command(name), env);
}

namespace {

pty_child start_on_pty(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const struct termios* settings) {
    // A child that ends closes the terminal's slave side, and a write to the master then must
    // fail rather than end the test.
    signal(SIGPIPE, SIG_IGN);
    terminal_child::setup how;
    how.settings = settings;
    how.address_space = command_address_space();
    pty_child c(terminal_child::start(argv, env, how));
    if (c.pid() < 0)
        ADD_FAILURE() << c.failure();
    return c;
}

} // namespace

pty_child pty_start_command(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env) {
    return start_on_pty(argv, env, nullptr);
}

pty_child pty_start_command(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env, const struct termios& settings) {
    return start_on_pty(argv, env, &settings);
}

pty_child pty_start_shell(const std::string& prompt, const std::vector<std::string>& env) {
    std::vector<std::string> shell_env = {"PS1=" + prompt, "HISTFILE=/dev/null",
                                          "PROMPT_COMMAND=", "INPUTRC=/dev/null"};
    shell_env.insert(shell_env.end(), env.begin(), env.end());
    return pty_start_command({"bash", "--norc", "--noprofile", "-i"}, shell_env);
}

// The master side answers for the terminal it drives, though it is not the test's own.
pid_t pty_foreground(const pty_child& c) {
    return tcgetpgrp(c.master());
}

void pty_resize(pty_child& c, int rows, int columns) {
    winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    if (ioctl(c.slave(), TIOCSWINSZ, &ws) != 0)
        ADD_FAILURE() << "the terminal took no size: " << std::strerror(errno);
}

namespace {

// Past the limit nothing more is read: a child that writes without end then waits on a full
// terminal until its deadline.
void read_capped(pty_child& c) {
    if (c.seen.size() > pty_output_limit)
        c.overflowed = true;
    else
        read_some(c.master(), c.seen);
}

// What the child wrote just before it ended may still be on its way: the terminal hands it to the
// master side a little later, later still on a busy machine. It has all come once the terminal
// has been quiet for a while.
void read_rest(pty_child& c) {
    auto deadline = deadline_after(2);
    for (;;) {
        pollfd fd{c.master(), POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0 || (fd.revents & POLLIN) == 0 || remaining_ms(deadline) == 0)
            return;
        std::size_t before = c.seen.size();
        read_capped(c);
        if (c.seen.size() == before)
            return;
    }
}

// `bytes` escaped, cut short if long, for a failure message.
std::string excerpt_of(const std::string& bytes) {
    const std::size_t keep = 60;
    return ::testing::PrintToString(bytes.substr(0, keep)) + (bytes.size() > keep ? "..." : "");
}

} // namespace

bool pty_write(pty_child& c, const std::string& bytes, double timeout_seconds) {
    auto deadline = deadline_after(timeout_seconds);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(c.master(), bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            ADD_FAILURE() << "cannot type " << excerpt_of(bytes) << " (" << done << " of "
                          << bytes.size() << " bytes typed): " << std::strerror(errno);
            return false;
        }
        int ms = remaining_ms(deadline);
        if (ms == 0) {
            ADD_FAILURE() << "the terminal took no more of " << excerpt_of(bytes) << " within "
                          << timeout_seconds << " s (" << done << " of " << bytes.size()
                          << " bytes typed); it showed " << pty_excerpt(c);
            return false;
        }
        // Whatever the child writes meanwhile is read, so that it cannot block on a full terminal.
        pollfd fd{c.master(), POLLIN | POLLOUT, 0};
        if (poll(&fd, 1, ms) > 0 && (fd.revents & POLLIN) != 0)
            read_capped(c);
    }
    return true;
}

bool pty_wait_for(pty_child& c, const std::string& needle, double timeout_seconds,
                  std::size_t from) {
    auto deadline = deadline_after(timeout_seconds);
    // Only the bytes that arrived since the last look can complete the needle.
    std::size_t look_from = from;
    while (c.seen.find(needle, look_from) == std::string::npos) {
        if (c.seen.size() > pty_output_limit) {
            c.overflowed = true;
            return false;
        }
        if (c.seen.size() >= from + needle.size())
            look_from = c.seen.size() - needle.size() + 1;
        int ms = remaining_ms(deadline);
        if (ms == 0)
            return false;
        pollfd fd{c.master(), POLLIN, 0};
        if (poll(&fd, 1, ms) > 0)
            read_capped(c);
    }
    return true;
}

void pty_drain(pty_child& c, double seconds) {
    pty_wait_for(c, std::string(1, '\0') + "never", seconds, c.seen.size());
}

int pty_finish(pty_child& c, double timeout_seconds) {
    auto deadline = deadline_after(timeout_seconds);
    int status = 0;
    while (!c.collect(status)) {
        if (c.pid() < 0)
            return -1;
        if (remaining_ms(deadline) == 0) {
            c.kill_and_collect();
            return -1;
        }
        read_capped(c);
        usleep(5000);
    }
    read_rest(c);
    return status;
}

struct termios pty_settings(const pty_child& c) {
    struct termios t {};
    if (tcgetattr(c.slave(), &t) != 0)
        ADD_FAILURE() << "the terminal gave no settings: " << std::strerror(errno);
    return t;
}

bool pty_await_settings(const pty_child& c, bool (*reached)(const struct termios&),
                        double timeout_seconds) {
    auto deadline = deadline_after(timeout_seconds);
    // No event tells of a change of settings: they are looked at every few milliseconds.
    while (!reached(pty_settings(c))) {
        if (remaining_ms(deadline) == 0)
            return false;
        usleep(5000);
    }
    return true;
}

std::string pty_excerpt(const pty_child& c) {
    const std::size_t keep = 400;
    std::string tail = c.seen.size() > keep ? c.seen.substr(c.seen.size() - keep) : c.seen;
    return (c.seen.size() > keep ? "..." : "") + ::testing::PrintToString(tail);
}

namespace {

struct termios new_settings(const struct termios* wanted) {
    struct termios t {};
    std::string why;
    if (!new_terminal_settings(t, wanted, why))
        ADD_FAILURE() << why;
    return t;
}

} // namespace

struct termios fresh_terminal_settings() {
    return new_settings(nullptr);
}

struct termios applied_settings(const struct termios& wanted) {
    return new_settings(&wanted);
}

void expect_same_settings(const struct termios& a, const struct termios& b) {
    EXPECT_EQ(a.c_iflag, b.c_iflag);
    EXPECT_EQ(a.c_oflag, b.c_oflag);
    EXPECT_EQ(a.c_cflag, b.c_cflag);
    EXPECT_EQ(a.c_lflag, b.c_lflag);
    EXPECT_EQ(std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc), 0);
}
