/*
 * Opens pseudo-terminals and runs a command on one as its controlling terminal. Starting opens
 * both sides, sets size and settings, forks, and has the child take the slave side before it
 * executes the command, while the parent keeps both descriptors and the pid. A pid above zero
 * means a process still to be collected: collecting, waiting and killing all end by setting it to
 * -1, and moving hands it over. Failures are returned as text, not reported to a test framework.
 */
#include "terminal.h"

#include "exec.h"
#include "keeper.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

bool open_terminal(owned_fd& master, owned_fd& slave, std::string& name, std::string& why) {
    master.reset(posix_openpt(O_RDWR | O_NOCTTY));
    if (master.get() < 0 || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0) {
        why = std::string("no pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    const char* slave_name = ptsname(master.get());
    if (slave_name == nullptr) {
        why = std::string("no name for the pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    // Copied at once, because ptsname may return a static buffer that a later call overwrites.
    name = slave_name;
    slave.reset(open(name.c_str(), O_RDWR | O_NOCTTY));
    if (slave.get() < 0) {
        why = "cannot open " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

terminal_child terminal_child::start(const std::vector<std::string>& argv,
                                     const std::vector<std::string>& env, const setup& how) {
    terminal_child c;
    std::string name;
    if (!open_terminal(c.master_, c.slave_, name, c.failure_))
        return c;
    // Size and settings are in place before the fork, so the program cannot start on a terminal
    // without them.
    winsize size{how.rows, how.columns, 0, 0};
    if (ioctl(c.slave(), TIOCSWINSZ, &size) != 0) {
        c.failure_ = std::string("the terminal took no size: ") + std::strerror(errno);
        return c;
    }
    if (how.settings != nullptr && tcsetattr(c.slave(), TCSANOW, how.settings) != 0) {
        c.failure_ = std::string("the terminal refused its settings: ") + std::strerror(errno);
        return c;
    }
    // Made before fork: the child only calls async-signal-safe functions.
    prepared_exec command(argv, env);
    const std::string take_terminal = "take " + name + " as the controlling terminal";
    const std::string limit_memory = "limit its address space";
    const rlimit limit{how.address_space, how.address_space};
    pid_t pid = fork_child(child_leads::session, c.failure_);
    if (pid < 0)
        return c;
    if (pid == 0) {
        // The reasons go to the terminal, where whoever started the child reads.
        dup2(c.slave(), STDERR_FILENO);
        // Only a session leader without a controlling terminal can take one, so this precedes the
        // open and TIOCSCTTY.
        if (setsid() < 0)
            fail_child(take_terminal);
        int tty = open(name.c_str(), O_RDWR); // becomes the controlling terminal
        if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0)
            fail_child(take_terminal);
        if (dup2(tty, STDIN_FILENO) < 0 || dup2(tty, STDOUT_FILENO) < 0 ||
            dup2(tty, STDERR_FILENO) < 0)
            fail_child(take_terminal);
        // If descriptor 0 was closed, open may return 0; dup2(0, 0) then changes nothing, and
        // closing it would take standard input away.
        if (tty > STDERR_FILENO)
            close(tty);
        close(c.master());
        // A slave descriptor left open in the program would keep the master side from ending after
        // the standard ones are closed.
        close(c.slave());
        if (how.address_space != 0 && setrlimit(RLIMIT_AS, &limit) != 0)
            fail_child(limit_memory);
        command.exec();
    }
    c.pid_ = pid;
    if (!set_nonblocking(c.master())) {
        // The reason is built before the kill, whose own calls may change errno.
        c.failure_ =
            std::string("the terminal cannot be read without waiting: ") + std::strerror(errno);
        c.kill_and_collect();
    }
    return c;
}

// The source is left with pid -1, so its destructor does not kill the process that moved.
terminal_child::terminal_child(terminal_child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), master_(std::move(other.master_)),
      slave_(std::move(other.slave_)), failure_(std::move(other.failure_)) {}

terminal_child& terminal_child::operator=(terminal_child&& other) noexcept {
    if (this != &other) {
        kill_and_collect();
        pid_ = std::exchange(other.pid_, -1);
        master_ = std::move(other.master_);
        slave_ = std::move(other.slave_);
        failure_ = std::move(other.failure_);
    }
    return *this;
}

terminal_child::~terminal_child() {
    kill_and_collect();
}

bool terminal_child::collect(int& status) {
    // False also means there is no process, so a polling loop must check pid() too, as pty_finish
    // does.
    if (pid_ <= 0)
        return false;
    int done = collect_child(pid_, child_leads::session, false, status);
    if (done == 0)
        return false;
    if (done < 0) {
        failure_ = std::string("waitid: ") + std::strerror(errno);
        status = -1;
    }
    // Cleared even after a failed wait, so no later call signals a number the system may have
    // given to another process.
    pid_ = -1;
    return true;
}

int terminal_child::wait() {
    if (pid_ <= 0)
        return -1;
    int status = -1;
    if (collect_child(pid_, child_leads::session, true, status) < 0) {
        failure_ = std::string("waitid: ") + std::strerror(errno);
        status = -1;
    }
    pid_ = -1;
    return status;
}

void terminal_child::kill_and_collect() {
    if (pid_ <= 0)
        return;
    // The child leads a session: what it started goes with it, a pipeline of a shell's `-c` line
    // and a shell's jobs, each in a process group of its own, alike.
    kill_child(pid_, child_leads::session);
    wait();
}

bool new_terminal_settings(struct termios& settings, const struct termios* wanted,
                           std::string& why) {
    owned_fd master;
    owned_fd slave;
    std::string name;
    if (!open_terminal(master, slave, name, why))
        return false;
    // tcsetattr succeeds if any requested change was made, so the settings are read back below to
    // learn what was kept.
    if (wanted != nullptr && tcsetattr(slave.get(), TCSANOW, wanted) != 0) {
        why = std::string("the terminal refused the settings: ") + std::strerror(errno);
        return false;
    }
    if (tcgetattr(slave.get(), &settings) != 0) {
        why = std::string("the terminal gave no settings: ") + std::strerror(errno);
        return false;
    }
    return true;
}
