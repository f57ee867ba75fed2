#include "process.h"

#include "fdio.h"
#include "keeper.h"
#include "terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#ifndef E2E_DEFAULT_BIN_DIR
#error "E2E_DEFAULT_BIN_DIR must name the build's bin folder"
#endif
#ifndef FAILING_ALLOCATOR
#error "FAILING_ALLOCATOR must name the library that fails an allocation"
#endif

namespace {

std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

std::vector<std::string> split_words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

void collect_status(run_result& r, int status) {
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
}

struct pipes {
    int in[2], out[2], err[2];
};

void close_all(pipes& p) {
    for (int* ends : {p.in, p.out, p.err})
        for (int i : {0, 1})
            if (ends[i] >= 0)
                close(ends[i]);
}

bool input_is_pipe(const run_options& o) {
    return o.stdin_file.empty() && !o.stdin_closed && !o.stdin_hung_up;
}

// The master side of a new terminal whose other side wrote `written` and closed; false, with
// the test failed, when a step fails.
bool hung_up_terminal(const std::string& written, owned_fd& master) {
    owned_fd slave;
    std::string name, why;
    if (!open_terminal(master, slave, name, why)) {
        ADD_FAILURE() << why;
        return false;
    }
    if (write(slave.get(), written.data(), written.size()) !=
        static_cast<ssize_t>(written.size())) {
        ADD_FAILURE() << "write to " << name << ": " << std::strerror(errno);
        return false;
    }
    return true;
}

// Writes into `fd`, which does not block, until it takes no more: the count of bytes written.
std::size_t fill(int fd) {
    static const char filler[4096] = {};
    std::size_t total = 0;
    for (std::size_t size = sizeof filler; size > 0; size /= 2)
        for (ssize_t n; (n = write(fd, filler, size)) > 0;)
            total += static_cast<std::size_t>(n);
    return total;
}

// Asleep, the child waits for something: with its input all there, for room in its output or
// for input yet to come.
bool waits_or_has_ended(pid_t pid) {
    char state = process_state(pid);
    return state == 'S' || state == 'Z' || state == 'X' || state == 0;
}

// Feeds input and drains both outputs at once, so a child that writes a lot before reading all
// its input cannot deadlock against us.
void pump(const run_options& o, pid_t pid, pipes& p, std::size_t written, std::size_t filler,
          std::size_t err_filler, run_result& r) {
    auto deadline = deadline_after(o.timeout_seconds);
    // Held back, the readers of the outputs and the writer of the input, until the child waits;
    // asked every few milliseconds meanwhile.
    bool held = o.stdout_nonblocking || o.stdin_nonblocking || o.stderr_nonblocking;
    int in = p.in[1], out = p.out[0], err = p.err[0];
    int held_open = -1; // standard input's writing end, open once all was written
    auto input_done = [&] {
        if (o.stdin_held_open && input_is_pipe(o))
            held_open = in;
        else
            close(in);
        in = -1;
    };
    bool endless = o.endless_input && !o.input.empty();
    if (endless && written == o.input.size())
        written = 0;
    // A late input's end is late too, even with nothing before it.
    if ((written == o.input.size() && !o.stdin_nonblocking) || !input_is_pipe(o))
        input_done();
    while (out >= 0 || err >= 0) {
        if (o.stop_after != 0 && r.out.size() >= o.stop_after && !r.stopped) {
            r.stopped = true;
            kill(pid, SIGTERM);
        }
        // A program that writes without end must not take the test's memory with it.
        if (r.out.size() + r.err.size() > o.output_limit) {
            r.overflowed = true;
            kill_child(pid, child_leads::group);
            break;
        }
        held = held && !waits_or_has_ended(pid);
        pollfd fds[3] = {{held && o.stdin_nonblocking ? -1 : in, POLLOUT, 0},
                         {held && o.stdout_nonblocking ? -1 : out, POLLIN, 0},
                         {held && o.stderr_nonblocking ? -1 : err, POLLIN, 0}};
        int ms = remaining_ms(deadline);
        if (ms == 0) {
            r.timed_out = true;
            kill_child(pid, child_leads::group);
            break;
        }
        if (poll(fds, 3, held ? std::min(ms, 5) : ms) < 0 && errno != EINTR) {
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            kill_child(pid, child_leads::group);
            break;
        }
        if (in >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in, o.input.data() + written, o.input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if (endless && written == o.input.size())
                written = 0;
            if ((n < 0 && errno != EAGAIN) || written == o.input.size())
                input_done();
        }
        if (out >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) &&
            !read_some(out, r.out, o.stdout_read_size)) {
            close(out);
            out = -1;
        }
        std::size_t filled = std::min(filler, r.out.size());
        r.out.erase(0, filled);
        filler -= filled;
        if (out >= 0 && o.stdout_bytes != 0 && r.out.size() >= o.stdout_bytes) {
            r.out.resize(o.stdout_bytes);
            close(out);
            out = -1;
        }
        if (err >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) && !read_some(err, r.err)) {
            close(err);
            err = -1;
        }
        std::size_t err_filled = std::min(err_filler, r.err.size());
        r.err.erase(0, err_filled);
        err_filler -= err_filled;
    }
    for (int fd : {in, held_open, out, err})
        if (fd >= 0)
            close(fd);
}

// Where the failing allocator notes that it failed an allocation: a name of this process's own.
std::string allocation_mark() {
    static int runs = 0;
    return ::testing::TempDir() + "failing_allocation_" + std::to_string(getpid()) + "_" +
           std::to_string(++runs);
}

} // namespace

std::vector<std::string> program_command(const std::string& name) {
    std::vector<std::string> argv = split_words(env_or("E2E_RUNNER", ""));
    argv.push_back(program_path(name));
    return argv;
}

std::string program_path(const std::string& name) {
    return env_or("E2E_BIN_DIR", E2E_DEFAULT_BIN_DIR) + "/" + name + env_or("E2E_EXE_SUFFIX", "");
}

run_result run_program(const std::string& name, const run_options& o) {
    std::vector<std::string> argv = program_command(name);
    argv.insert(argv.end(), o.args.begin(), o.args.end());
    return run_command(argv, o);
}

run_result run_command(const std::vector<std::string>& argv, const run_options& o) {
    signal(SIGPIPE, SIG_IGN);
    owned_fd terminal_in, terminal_out;
    if ((o.stdin_hung_up && !hung_up_terminal(o.input, terminal_in)) ||
        (o.stdout_hung_up && !hung_up_terminal("", terminal_out)))
        return {};
    pipes p = {{-1, -1}, {-1, -1}, {-1, -1}};
    if (pipe(p.in) != 0 || pipe(p.out) != 0 || pipe(p.err) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        close_all(p);
        return {};
    }
    // The child's ends are left non-blocking only where asked: the flag is the open pipe's, which
    // the child shares.
    if (!set_nonblocking(p.in[1]) || !set_nonblocking(p.out[0]) || !set_nonblocking(p.err[0]) ||
        (o.stdout_hung_up && !set_nonblocking(terminal_out.get())) ||
        (o.stdin_nonblocking && !set_nonblocking(p.in[0])) ||
        (o.stdout_nonblocking && !set_nonblocking(p.out[1])) ||
        (o.stderr_nonblocking && !set_nonblocking(p.err[1]))) {
        ADD_FAILURE() << "fcntl: " << std::strerror(errno);
        close_all(p);
        return {};
    }
    // Whatever fits in the pipe is there before the child starts, so a program that polls its
    // input finds it at once, the same on every run.
    ssize_t prefilled = o.input.empty() || !input_is_pipe(o) || o.stdin_nonblocking
                            ? 0
                            : write(p.in[1], o.input.data(), o.input.size());
    std::size_t written = prefilled > 0 ? static_cast<std::size_t>(prefilled) : 0;
    std::size_t filler = o.stdout_nonblocking ? fill(p.out[1]) : 0;
    std::size_t err_filler = o.stderr_nonblocking ? fill(p.err[1]) : 0;
    std::vector<std::string> env = o.env;
    const std::string mark = o.failing_allocation != 0 ? allocation_mark() : "";
    if (o.failing_allocation != 0) {
        unlink(mark.c_str());
        std::vector<std::string> failing = failing_allocation_env(o.failing_allocation);
        env.insert(env.end(), failing.begin(), failing.end());
        env.push_back("FAILING_ALLOCATION_MARK=" + mark);
    }
    if (o.stdout_close_error != 0) {
        env.emplace_back("LD_PRELOAD=" FAILING_ALLOCATOR);
        env.push_back("FAILING_STDOUT_CLOSE=" + std::to_string(o.stdout_close_error));
    }
    // Everything the child needs is made here: after fork it only calls async-signal-safe
    // functions.
    prepared_exec command(argv, env);
    const std::string open_stdin = "open " + o.stdin_file + " as standard input";
    const std::string open_stdout = "open " + o.stdout_file + " as standard output";
    const std::string enter_directory = "enter " + o.directory;
    const std::string take_pipes = "take the pipes as standard input and output";
    const std::string limit_memory = "limit its address space";
    const unsigned long long cap = o.address_space != 0 ? o.address_space : command_address_space();
    const rlimit limit{cap, cap};
    // Gone before the child starts: else its first write could still find a reader.
    if (o.stdout_closed) {
        close(p.out[0]);
        p.out[0] = -1;
    }
    std::string why;
    pid_t pid = fork_child(child_leads::group, why);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << (argv.empty() ? "an empty command" : argv[0]) << ": "
                      << why;
        close_all(p);
        return {};
    }
    if (pid == 0) {
        // Standard error first, so that a failure below reaches the test.
        if (dup2(p.err[1], 2) < 0)
            fail_child(take_pipes);
        int in = o.stdin_hung_up ? terminal_in.get() : p.in[0];
        if (!o.stdin_file.empty()) {
            in = open(o.stdin_file.c_str(), O_RDONLY);
            if (in < 0)
                fail_child(open_stdin);
        }
        int out = o.stdout_hung_up ? terminal_out.get() : p.out[1];
        if (!o.stdout_file.empty()) {
            out = open(o.stdout_file.c_str(), O_WRONLY);
            if (out < 0)
                fail_child(open_stdout);
        }
        if (dup2(in, 0) < 0 || dup2(out, 1) < 0)
            fail_child(take_pipes);
        for (int fd : {in, out, p.in[0], p.in[1], p.out[0], p.out[1], p.err[0], p.err[1],
                       terminal_in.get(), terminal_out.get()})
            if (fd > 2)
                close(fd);
        if (o.stdin_closed)
            close(0);
        if (!o.directory.empty() && chdir(o.directory.c_str()) != 0)
            fail_child(enter_directory);
        if (cap != 0 && setrlimit(RLIMIT_AS, &limit) != 0)
            fail_child(limit_memory);
        command.exec(o.ignore_sigpipe);
    }
    close(p.in[0]);
    close(p.out[1]);
    close(p.err[1]);
    run_result r;
    terminal_in.reset();
    terminal_out.reset();
    pump(o, pid, p, written, filler, err_filler, r);
    // A child that has closed its outputs but lives on gets ten seconds more, then is killed.
    // Whatever ended it, what is left of its group goes with it.
    auto deadline = deadline_after(10);
    int status = -1;
    int done;
    while ((done = collect_child(pid, child_leads::group, false, status)) == 0) {
        if (r.timed_out || r.overflowed || remaining_ms(deadline) == 0) {
            r.timed_out = r.timed_out || !r.overflowed;
            kill_child(pid, child_leads::group);
            done = collect_child(pid, child_leads::group, true, status);
            break;
        }
        usleep(5000);
    }
    if (done < 0)
        ADD_FAILURE() << "waitid: " << std::strerror(errno);
    else
        collect_status(r, status);
    r.allocation_failed = o.failing_allocation != 0 && unlink(mark.c_str()) == 0;
    return r;
}

run_result run_program(const std::string& name, const std::string& input) {
    run_options o;
    o.input = input;
    return run_program(name, o);
}

run_options with_input(std::string input, run_options o) {
    o.input = std::move(input);
    return o;
}

run_options endless_input(const std::string& input, run_options o) {
    o.input = input;
    o.endless_input = true;
    return o;
}

run_options input_from_file(const std::string& path, run_options o) {
    o.stdin_file = path;
    return o;
}

run_options input_closed(run_options o) {
    o.stdin_closed = true;
    return o;
}

run_options output_to_file(const std::string& path, run_options o) {
    o.stdout_file = path;
    return o;
}

run_options output_closed_after(std::size_t bytes, run_options o) {
    o.stdout_bytes = bytes;
    o.ignore_sigpipe = true;
    return o;
}

run_options output_closed(run_options o) {
    o.stdout_closed = true;
    o.ignore_sigpipe = true;
    return o;
}

run_options input_held_open(const std::string& input, run_options o) {
    o.input = input;
    o.stdin_held_open = true;
    return o;
}

run_options nonblocking_output(run_options o) {
    o.stdout_nonblocking = true;
    return o;
}

run_options late_nonblocking_input(const std::string& input, run_options o) {
    o.input = input;
    o.stdin_nonblocking = true;
    return o;
}

run_options nonblocking_errors(run_options o) {
    o.stderr_nonblocking = true;
    return o;
}

run_options output_read_in(std::size_t bytes, run_options o) {
    o.stdout_read_size = bytes;
    return o;
}

run_options output_to_hung_up_terminal(run_options o) {
    o.stdout_hung_up = true;
    return o;
}

run_options input_from_hung_up_terminal(const std::string& input, run_options o) {
    o.input = input;
    o.stdin_hung_up = true;
    return o;
}

run_options failing_output_close(int error, run_options o) {
    o.stdout_close_error = error;
    return o;
}

run_options failing_allocation(long nth, run_options o) {
    o.failing_allocation = nth;
    return o;
}

std::vector<std::string> failing_allocation_env(long nth) {
    return {"LD_PRELOAD=" FAILING_ALLOCATOR, "FAILING_ALLOCATION=" + std::to_string(nth)};
}

namespace {

bool checked_kill(pid_t pid, pid_t target, int sig) {
    if (pid <= 1) {
        ADD_FAILURE() << "no process to signal: pid " << pid;
        return false;
    }
    if (kill(target, sig) == 0)
        return true;
    if (errno != ESRCH)
        ADD_FAILURE() << "kill " << target << " with signal " << sig << ": "
                      << std::strerror(errno);
    return false;
}

} // namespace

bool signal_process(pid_t pid, int sig) {
    return checked_kill(pid, pid, sig);
}

bool signal_group(pid_t leader, int sig) {
    return checked_kill(leader, -leader, sig);
}

namespace {

// What /proc/PID/NAME holds, or nothing. Read without a stream: libstdc++'s throws when the read
// fails, as it does for a process that has gone since the file was opened.
std::string proc_file(pid_t pid, const char* name) {
    std::string text;
    owned_fd file(open(("/proc/" + std::to_string(pid) + "/" + name).c_str(), O_RDONLY));
    if (file.get() >= 0)
        while (read_some(file.get(), text) && text.size() < 4096)
            ;
    return text;
}

} // namespace

char process_state(pid_t pid) {
    const std::string line = proc_file(pid, "stat");
    // "pid (name) S ...": the name may hold blanks and parentheses, the state follows the last ')'.
    std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= line.size())
        return 0;
    return line[name_end + 2];
}

namespace {

// Asks every few milliseconds until `reached()` says yes or the deadline passes.
template <typename Reached> bool await_until(double timeout_seconds, Reached reached) {
    auto deadline = deadline_after(timeout_seconds);
    while (!reached()) {
        if (remaining_ms(deadline) == 0)
            return false;
        usleep(5000);
    }
    return true;
}

} // namespace

bool await_stop(pid_t pid, double timeout_seconds) {
    return await_until(timeout_seconds, [pid] { return process_state(pid) == 'T'; });
}

bool await_sleep(pid_t pid, double timeout_seconds) {
    return await_until(timeout_seconds, [pid] { return process_state(pid) == 'S'; });
}

bool await_sleep_in(pid_t pid, long number, double timeout_seconds) {
    return await_until(timeout_seconds, [pid, number] {
        // "NUMBER ARGUMENTS...", or "running".
        std::istringstream call(proc_file(pid, "syscall"));
        long now = -1;
        return (call >> now) && now == number && process_state(pid) == 'S';
    });
}

bool await_end(pid_t pid, double timeout_seconds) {
    return await_until(timeout_seconds, [pid] {
        char state = process_state(pid);
        return state == 0 || state == 'Z' || state == 'X';
    });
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

unsigned long long command_address_space() {
    const unsigned long long gib = 1ULL << 30;
    rlimit own{};
    if (sanitized_build() || !native_run() || getrlimit(RLIMIT_AS, &own) != 0 || own.rlim_max < gib)
        return 0;
    return gib;
}

bool allocations_can_fail() {
    return native_run() && !sanitized_build();
}

bool can_be_made_here(const run_options& o) {
    bool posix = o.stdout_nonblocking || o.stdin_nonblocking || o.stderr_nonblocking ||
                 o.stdout_hung_up || o.stdin_hung_up;
    return (native_run() || !posix) &&
           (allocations_can_fail() || (o.failing_allocation == 0 && o.stdout_close_error == 0));
}
