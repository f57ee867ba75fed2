/*
 * Starts programs on pipes or on a pseudo-terminal and gathers what they write for tests to check.
 * A pipe run goes from fork through one poll loop to the wait status, all inside one call, and
 * comes back as a finished result. A terminal run stays open between calls: the caller starts it,
 * writes and waits in turns, collects its end and then closes it, while text piles up in the
 * child's record. Both routes share the exec step, the non-blocking reader and the millisecond
 * countdown. Environment variables choose the folder, runner, suffix and line ends.
 */
#include "e2e.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iconv.h>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef E2E_DEFAULT_BIN_DIR
#error "E2E_DEFAULT_BIN_DIR must name the build's bin folder"
#endif

namespace {

using clock_type = std::chrono::steady_clock;

// A variable set to nothing counts as unset, so exporting it empty brings the fallback back.
std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

// Splits at blanks only: quotes have no meaning, so a runner's path cannot contain a blank.
std::vector<std::string> split_words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// An empty runner gives no words, which leaves the program's path as argv[0]; with "wine" the path
// becomes argv[1].
std::vector<std::string> command_for(const std::string& name) {
    std::vector<std::string> argv = split_words(env_or("E2E_RUNNER", ""));
    argv.push_back(program_path(name));
    return argv;
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env) {
    // putenv keeps the pointer rather than a copy, so these strings must live until the exec.
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // An ignored signal stays ignored across exec, and the callers ignore SIGPIPE; the program
    // must start with the default.
    signal(SIGPIPE, SIG_DFL);
    execvp(args[0], args.data());
    // Reached only if the exec failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which would otherwise run or be written twice; 127 is a shell's status for
    // a command not found.
    _exit(127);
}

void set_nonblocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Returns false at end of file or on an error other than "try again".
bool read_some(int fd, std::string& into) {
    char buf[65536];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        into.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    // Nothing to read yet is not the end: the caller keeps the descriptor and polls again.
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

// Never negative, since poll takes a negative timeout as "wait for ever". Fractions are cut off,
// so 0.9 ms left already counts as 0, the deadline passed.
int remaining_ms(clock_type::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Sets one field and leaves the other at its default, so an exit status of 3 gives exit_code 3 and
// signal 0, and a kill gives exit_code -1 and signal 9.
void collect_status(run_result& r, int status) {
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
}

// Named as the child sees them; in each pair [0] is the end to read and [1] the end to write.
struct pipes {
    int in[2], out[2], err[2];
};

// Feeds input and drains both outputs at once, so a child that writes a lot before reading all
// its input cannot deadlock against us.
void pump(const run_options& o, pid_t pid, pipes& p, std::size_t written, run_result& r) {
    auto deadline =
        clock_type::now() + std::chrono::milliseconds(static_cast<long>(o.timeout_seconds * 1000));
    int in = p.in[1], out = p.out[0], err = p.err[0];
    // Input that is empty or went wholly into the pipe is closed at once, so that the child meets
    // end of file.
    if (written == o.input.size()) {
        close(in);
        in = -1;
    }
    // Ends when both outputs are at end of file, even if input is left over that the child never
    // read.
    while (out >= 0 || err >= 0) {
        // The stopped flag keeps the signal to a single SIGTERM; the loop then goes on draining
        // until the child's outputs close.
        if (o.stop_after != 0 && r.out.size() >= o.stop_after && !r.stopped) {
            r.stopped = true;
            kill(pid, SIGTERM);
        }
        // Rebuilt on each turn: poll skips an entry whose descriptor is -1, and the zeroed revents
        // keep an interrupted poll from looking like a ready one.
        pollfd fds[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
        int ms = remaining_ms(deadline);
        if (ms == 0) {
            r.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 3, ms) < 0 && errno != EINTR)
            break;
        if (in >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in, o.input.data() + written, o.input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // A full pipe (EAGAIN) is tried again on a later turn. A child that closed its input
            // gives EPIPE, and the rest of the input is dropped without failing the run.
            if ((n < 0 && errno != EAGAIN) || written == o.input.size()) {
                close(in);
                in = -1;
            }
        }
        if (out >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !read_some(out, r.out)) {
            close(out);
            out = -1;
        }
        if (err >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) && !read_some(err, r.err)) {
            close(err);
            err = -1;
        }
    }
    // Descriptors are still open here after a timeout, a failed poll or unread input.
    for (int fd : {in, out, err})
        if (fd >= 0)
            close(fd);
}

} // namespace

std::string program_path(const std::string& name) {
    return env_or("E2E_BIN_DIR", E2E_DEFAULT_BIN_DIR) + "/" + name + env_or("E2E_EXE_SUFFIX", "");
}

run_result run_program(const std::string& name, const run_options& o) {
    // Writing to a child that has already gone must return EPIPE, not kill the test process.
    signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> argv = command_for(name);
    pipes p;
    if (pipe(p.in) != 0 || pipe(p.out) != 0 || pipe(p.err) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    // Whatever fits in the pipe is there before the child starts, so a program that polls its
    // input finds it at once, the same on every run.
    set_nonblocking(p.in[1]);
    // The write end is non-blocking already; a blocking write of more than the pipe holds would
    // hang here, as no reader exists yet. A failed write counts as 0 bytes and pump starts from
    // the beginning.
    ssize_t prefilled = o.input.empty() ? 0 : write(p.in[1], o.input.data(), o.input.size());
    std::size_t written = prefilled > 0 ? static_cast<std::size_t>(prefilled) : 0;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(p.in[0], 0);
        dup2(p.out[1], 1);
        // Takes the pipe's place as standard output, so the result's out stays empty. The file
        // must exist, as open is not asked to create it.
        if (!o.stdout_file.empty()) {
            int file = open(o.stdout_file.c_str(), O_WRONLY);
            dup2(file, 1);
            close(file);
        }
        dup2(p.err[1], 2);
        // The child must not keep the write end of its own input, or it would never see end of
        // file there.
        for (int fd : {p.in[0], p.in[1], p.out[0], p.out[1], p.err[0], p.err[1]})
            close(fd);
        if (o.address_space != 0) {
            // Set after the fork, so the limit binds the child and passes through exec, but leaves
            // the test process alone.
            rlimit lim{o.address_space, o.address_space};
            setrlimit(RLIMIT_AS, &lim);
        }
        exec_child(argv, o.env);
    }
    // While the parent held the write ends of the outputs, pump would never see them end.
    close(p.in[0]);
    close(p.out[1]);
    close(p.err[1]);
    run_result r;
    set_nonblocking(p.out[0]);
    set_nonblocking(p.err[0]);
    pump(o, pid, p, written, r);
    int status = 0;
    // A child that has closed its outputs but lives on gets ten seconds more, then is killed.
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        // 2000 waits of 5 ms make the ten seconds. After a timeout in pump there is no such grace;
        // the repeated kill is harmless, because the pid stays reserved until waitpid collects it.
        if (r.timed_out || waited == 2000) {
            r.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(5000);
    }
    collect_status(r, status);
    return r;
}

run_result run_program(const std::string& name, const std::string& input) {
    run_options o;
    o.input = input;
    return run_program(name, o);
}

bool native_run() {
    return env_or("E2E_RUNNER", "").empty();
}

bool sanitized_build() {
#ifdef SUITE_SANITIZED
    return true;
#else
    return false;
#endif
}

// Expects bare line feeds: a CR LF already in the text would come out as CR CR LF.
std::string with_crlf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::string on_platform(const std::string& text) {
    return env_or("E2E_CRLF", "0") == "1" ? with_crlf(text) : text;
}

void expect_output(const run_result& r, const std::string& out, int code) {
    // These checks do not stop at the first failure, so one bad run reports its timeout, output
    // and status together.
    EXPECT_FALSE(r.timed_out) << "the program did not end within its deadline";
    EXPECT_EQ(r.out, on_platform(out));
    EXPECT_EQ(r.exit_code, code) << "stderr: " << r.err;
}

void expect_error(const run_result& r, const std::string& out, const std::string& err, int code) {
    expect_output(r, out, code);
    // The line end is added before the conversion, so it too becomes CR LF where the platform
    // wants that.
    EXPECT_EQ(r.err, on_platform(err + "\n"));
}

void expect_write_error(const std::string& name, const run_options& options) {
    run_options o = options;
    // Overrides any file the caller chose. Each write to this device fails as on a full disk, and
    // nothing reaches the pipe, hence the empty expected output.
    o.stdout_file = "/dev/full";
    expect_error(run_program(name, o), "", name + ": write error on standard output", 1);
}

pty_child pty_start(const std::string& name, const std::vector<std::string>& env) {
    signal(SIGPIPE, SIG_IGN);
    pty_child c;
    c.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (c.master < 0 || grantpt(c.master) != 0 || unlockpt(c.master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        // The pid is still -1 here, so pty_close can be called on this child and closes just what
        // was opened.
        return c;
    }
    std::string slave_name = ptsname(c.master);
    // Opened without becoming the test's controlling terminal. Holding it also keeps the master
    // from reporting a hang-up when the child ends.
    c.slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    winsize ws{25, 80, 0, 0};
    ioctl(c.slave, TIOCSWINSZ, &ws);
    std::vector<std::string> argv = command_for(name);
    c.pid = fork();
    if (c.pid == 0) {
        // A new session has no controlling terminal, which the child needs before it can take this
        // one.
        setsid();
        int tty = open(slave_name.c_str(), O_RDWR); // becomes the controlling terminal
        ioctl(tty, TIOCSCTTY, 0);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(tty, 2);
        if (tty > 2)
            close(tty);
        close(c.master);
        close(c.slave);
        exec_child(argv, env);
    }
    set_nonblocking(c.master);
    return c;
}

// A terminal that takes no more bytes for now is tried again after 1 ms; on any other error the
// rest is dropped silently.
void pty_write(pty_child& c, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(c.master, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            usleep(1000);
    }
}

bool pty_wait_for(pty_child& c, const std::string& needle, double timeout_seconds,
                  std::size_t from) {
    auto deadline =
        clock_type::now() + std::chrono::milliseconds(static_cast<long>(timeout_seconds * 1000));
    // Text already seen counts, and is looked for before the clock: a needle that has arrived
    // succeeds even with a timeout of 0. Pass the current size of seen as from to accept new text
    // only.
    while (c.seen.find(needle, from) == std::string::npos) {
        int ms = remaining_ms(deadline);
        if (ms == 0)
            return false;
        pollfd fd{c.master, POLLIN, 0};
        if (poll(&fd, 1, ms) > 0)
            read_some(c.master, c.seen);
    }
    return true;
}

void pty_drain(pty_child& c, double seconds) {
    // Waits for a NUL followed by a word, which terminal output is not expected to contain, so the
    // wait lasts its full time and its result is ignored.
    pty_wait_for(c, std::string(1, '\0') + "never", seconds, c.seen.size());
}

int pty_finish(pty_child& c, double timeout_seconds) {
    auto deadline =
        clock_type::now() + std::chrono::milliseconds(static_cast<long>(timeout_seconds * 1000));
    int status = 0;
    while (waitpid(c.pid, &status, WNOHANG) == 0) {
        if (remaining_ms(deadline) == 0) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &status, 0);
            c.pid = -1;
            return -1;
        }
        // Reading while waiting keeps a child with much to write from blocking on a full terminal
        // and never ending.
        read_some(c.master, c.seen);
        usleep(5000);
    }
    read_some(c.master, c.seen);
    // Forgetting the collected pid keeps pty_close from killing an unrelated process that was
    // given the same number.
    c.pid = -1;
    // The raw wait status: callers take it apart with WIFEXITED, WEXITSTATUS and the like.
    return status;
}

struct termios pty_settings(const pty_child& c) {
    struct termios t {};
    tcgetattr(c.slave, &t);
    return t;
}

// Can follow pty_finish or an earlier pty_close, since each handle is set to -1 once released.
void pty_close(pty_child& c) {
    if (c.pid > 0) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
        c.pid = -1;
    }
    for (int* fd : {&c.master, &c.slave}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

// The same steps as pty_start, in the same order, but the command is taken as given; argv must not
// be empty.
pty_child pty_start_command(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env) {
    signal(SIGPIPE, SIG_IGN);
    pty_child c;
    c.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (c.master < 0 || grantpt(c.master) != 0 || unlockpt(c.master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        return c;
    }
    std::string slave_name = ptsname(c.master);
    c.slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    winsize ws{25, 80, 0, 0};
    ioctl(c.slave, TIOCSWINSZ, &ws);
    c.pid = fork();
    if (c.pid == 0) {
        setsid();
        int tty = open(slave_name.c_str(), O_RDWR); // becomes the controlling terminal
        ioctl(tty, TIOCSCTTY, 0);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(tty, 2);
        if (tty > 2)
            close(tty);
        close(c.master);
        close(c.slave);
        exec_child(argv, env);
    }
    set_nonblocking(c.master);
    return c;
}

// The master side answers for the terminal it drives, though it is not the test's own.
pid_t pty_foreground(const pty_child& c) {
    return tcgetpgrp(c.master);
}

char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    // "pid (name) S ...": the name may hold blanks and parentheses, the state follows the last ')'.
    std::size_t name_end = line.rfind(')');
    // For "12 (a) b) S 1" the last ')' is at index 8 and the state at index 10; a line too short
    // for that counts as no process.
    if (name_end == std::string::npos || name_end + 2 >= line.size())
        return 0;
    return line[name_end + 2];
}

namespace {

// Looks every 5 ms, so a state that comes and goes between two looks can be missed.
bool await_state(pid_t pid, double timeout_seconds, bool (*reached)(char)) {
    auto deadline =
        clock_type::now() + std::chrono::milliseconds(static_cast<long>(timeout_seconds * 1000));
    while (!reached(process_state(pid))) {
        if (remaining_ms(deadline) == 0)
            return false;
        usleep(5000);
    }
    return true;
}

} // namespace

bool await_stop(pid_t pid, double timeout_seconds) {
    return await_state(pid, timeout_seconds, [](char state) { return state == 'T'; });
}

bool await_end(pid_t pid, double timeout_seconds) {
    // A child of the caller stays at 'Z' until it is waited for, and a process already collected
    // reads as 0; both count as ended.
    return await_state(pid, timeout_seconds,
                       [](char state) { return state == 0 || state == 'Z' || state == 'X'; });
}

bool same_text(const char* gbk, const char* utf8) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in = gbk;
    // Ample room: a GBK character of two bytes takes at most three in UTF-8 here, and a single
    // byte far fewer than four.
    std::string out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t src_left = in.size(), dst_left = out.size();
    std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    // Bytes that are not valid GBK, or a character cut off at the end, make the answer false.
    if (rc == static_cast<std::size_t>(-1) || src_left != 0)
        return false;
    // Cuts the buffer to what was written: 4 bytes of GBK get 20 bytes of room, and two Chinese
    // characters leave 14, so 6 remain to compare.
    out.resize(out.size() - dst_left);
    return out == utf8;
}
