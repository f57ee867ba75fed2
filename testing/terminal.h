#pragma once

// A program on a pseudo-terminal of its own, as a terminal window runs one: the terminal is the
// program's controlling terminal and its standard input, output and error. No gtest here, so
// that a helper program of the tests (gbk_terminal) starts its program the same way.

#include "fdio.h"

#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

// A process on a new pseudo-terminal, and the terminal: its master side, where the caller reads
// (never blocking) and types, and its slave side, kept so that the settings can be read and changed
// after the process has ended. It owns all three, moved and never copied: however its owner leaves
// (a failed ASSERT included), an uncollected process is killed and collected, and both sides
// closed.
class terminal_child {
  public:
    // The terminal as the process finds it.
    struct setup {
        unsigned short rows = 30; // the game's frame fits, with room to spare
        unsigned short columns = 80;
        const struct termios* settings = nullptr; // null: a new terminal's own
        unsigned long long address_space = 0;     // nonzero: the process's RLIMIT_AS, both limits
    };

    terminal_child() = default;
    // Starts `argv` (as prepared_exec takes it, with `env`) in a session of its own, which the
    // keeper ends with the test (keeper.h). When no terminal can be opened or no process
    // started, the result has no process and failure() says why. In the child, a step that fails
    // (the terminal not taken, the limit not set, the program not started) is said on the
    // terminal, and the child ends with status 127.
    static terminal_child start(const std::vector<std::string>& argv,
                                const std::vector<std::string>& env, const setup& how);

    terminal_child(terminal_child&& other) noexcept;
    terminal_child& operator=(terminal_child&& other) noexcept;
    terminal_child(const terminal_child&) = delete;
    terminal_child& operator=(const terminal_child&) = delete;
    ~terminal_child();

    // -1 when no process was started, or once it was collected.
    [[nodiscard]] pid_t pid() const {
        return pid_;
    }
    [[nodiscard]] int master() const {
        return master_.get();
    }
    [[nodiscard]] int slave() const {
        return slave_.get();
    }
    [[nodiscard]] const std::string& failure() const {
        return failure_;
    }

    // Collects the process if it has ended, never waiting: true then, with its wait status (-1,
    // and failure() says why, when it could not be waited for). What is left in its session is
    // killed first.
    bool collect(int& status);
    // Waits for the process to end and collects it, as collect does: its wait status, or -1.
    int wait();
    // Kills the process, and whatever else is in its session, and collects it.
    void kill_and_collect();
    // Closes the slave side kept here. Once the process (and whatever it started) has closed its
    // own too, reading the master side ends, as a terminal window learns that its program is gone.
    void close_slave() {
        slave_.reset();
    }

  private:
    pid_t pid_ = -1;
    owned_fd master_;
    owned_fd slave_;
    std::string failure_;
};

// The two sides of a new pseudo-terminal, the slave side (`name`) opened too, not as a
// controlling terminal. False, with the reason in `why`, when a step fails.
bool open_terminal(owned_fd& master, owned_fd& slave, std::string& name, std::string& why);

// The settings of a new pseudo-terminal; with `wanted`, those it keeps once set to `wanted` (a
// terminal drops or adjusts what it cannot do). False, with the reason in `why`, when no
// terminal could be opened or it refused the settings.
bool new_terminal_settings(struct termios& settings, const struct termios* wanted,
                           std::string& why);
