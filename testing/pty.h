#pragma once

// A child on a pseudo-terminal, driven as a user at a terminal drives a program. The pty_child
// owns the child and the terminal as a terminal_child does, so nothing needs closing by hand.

#include "terminal.h"

#include <string>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

struct pty_child : terminal_child {
    pty_child() = default;
    explicit pty_child(terminal_child started) : terminal_child(std::move(started)) {}

    std::string seen;        // everything read from the terminal so far
    bool overflowed = false; // the child wrote more than pty_output_limit: reading stopped
};

// A child that writes without end must not take the test's memory with it.
constexpr std::size_t pty_output_limit = 8 << 20;

// Starts `name` on a new pseudo-terminal of 80 x 30 in its default (cooked, echoing) mode.
pty_child pty_start(const std::string& name, const std::vector<std::string>& env = {});
// The same for any command: `argv[0]` is looked up in PATH (a shell, `env`, a program given by
// its program_path). E2E_RUNNER is not put in front.
pty_child pty_start_command(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env = {});
// The same on a terminal whose settings are `settings` from the start, as a user's own `stty`
// leaves them.
pty_child pty_start_command(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env, const struct termios& settings);
// An interactive bash on a new pseudo-terminal, as a user meets one in a terminal window: job
// control on, no start files, no history, no line editing of its own beyond the terminal's, and
// `prompt` as its prompt; `env` adds to its environment (TERM, the locale).
pty_child pty_start_shell(const std::string& prompt, const std::vector<std::string>& env = {});
// The terminal's foreground process group, as a shell with job control sets it: the job that
// has the keyboard. -1 when it cannot be told.
pid_t pty_foreground(const pty_child& child);
// Types `bytes` at the terminal, reading what the child writes meanwhile so that it cannot block
// on a full terminal: a paste may be more than the terminal takes at once. False, and a test
// failure that names the bytes, when the deadline passes first or the write fails.
bool pty_write(pty_child& child, const std::string& bytes, double timeout_seconds = 10);
// Gives the terminal a new size, as a terminal window does when it is resized: the job in front
// gets SIGWINCH.
void pty_resize(pty_child& child, int rows, int columns);
// Reads into `seen` until it holds `needle` after position `from`, or the deadline passes.
bool pty_wait_for(pty_child& child, const std::string& needle, double timeout_seconds,
                  std::size_t from = 0);
// Reads whatever arrives for `seconds`.
void pty_drain(pty_child& child, double seconds);
// Waits for the child's end (killing it past the deadline) and returns its wait status, or -1.
int pty_finish(pty_child& child, double timeout_seconds);
struct termios pty_settings(const pty_child& child);
// Until the terminal's settings are as `reached` wants them (a program has put it in the mode it
// works in), or the deadline passes: false then.
bool pty_await_settings(const pty_child& child, bool (*reached)(const struct termios&),
                        double timeout_seconds);
// The last few hundred bytes the child wrote, escaped, for a failure message.
std::string pty_excerpt(const pty_child& child);

// What a new terminal's settings are before anyone has changed them: what a program must leave
// behind on a terminal it found so.
struct termios fresh_terminal_settings();
// `wanted` as a terminal keeps it, once set: what a user's own settings read back as.
struct termios applied_settings(const struct termios& wanted);
// The two are the same settings, flag for flag and character for character.
void expect_same_settings(const struct termios& a, const struct termios& b);
