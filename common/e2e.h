#pragma once

// Runs a built program as a user would: standard input fed from a string, both output streams
// collected, the exit status kept, and a deadline past which the child is killed and the run
// reported as timed out. Used by every family's end-to-end tests.
//
// The program is looked up in the build's bin/ folder, or in E2E_BIN_DIR when that is set.
// E2E_RUNNER (for instance "wine") is put in front of the program's path, and E2E_EXE_SUFFIX
// after its name; with E2E_CRLF=1 the expected texts get CR LF line ends. That is how the same
// cases check the Windows build.

#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

struct run_options {
    std::string input;                    // bytes on standard input, which is then closed
    double timeout_seconds = 20;          // past this the child is killed and `timed_out` set
    std::size_t stop_after = 0;           // nonzero: once standard output holds this many bytes,
                                          // end the child with SIGTERM (for programs with no end)
    std::vector<std::string> env;         // "NAME=value" entries added to the inherited environment
    unsigned long long address_space = 0; // nonzero: soft and hard RLIMIT_AS of the child
    std::string stdout_file; // nonempty: standard output goes to this file (e.g. /dev/full)
};

struct run_result {
    std::string out;
    std::string err;
    int exit_code = -1; // -1 when a signal ended the child
    int signal = 0;     // the signal that ended it, else 0
    bool timed_out = false;
    bool stopped = false; // ended by `stop_after`
};

std::string program_path(const std::string& name);
run_result run_program(const std::string& name, const run_options& options);
run_result run_program(const std::string& name, const std::string& input);

// False when the programs run under E2E_RUNNER: cases that need POSIX (a pseudo-terminal,
// resource limits, signals) skip themselves then.
bool native_run();
// True in the sanitizer build.
bool sanitized_build();
// `text` with each line feed turned into CR LF, as a terminal or a text-mode stream writes it.
std::string with_crlf(const std::string& text);
// `text` with the line ends the programs' platform writes.
std::string on_platform(const std::string& text);

// gtest checks of a whole run: it ended by itself within its deadline, wrote exactly `out`
// (line ends as on the platform), and exited with `code`; `expect_error` also wants standard
// error to be exactly the one line `err` (given without its line end).
void expect_output(const run_result& r, const std::string& out, int code = 0);
void expect_error(const run_result& r, const std::string& out, const std::string& err,
                  int code = 1);
// Runs `name` with standard output on a full disk (/dev/full) and expects it to say so: the
// one line "NAME: write error on standard output" and status 1.
void expect_write_error(const std::string& name, const run_options& options);

// A child on a pseudo-terminal: standard input, output and error are the terminal. The test keeps
// its own descriptor of the terminal's slave side, so it can read the terminal's settings after
// the child has ended.
struct pty_child {
    pid_t pid = -1;
    int master = -1;
    int slave = -1;
    std::string seen; // everything read from the terminal so far
};

// Starts `name` on a new pseudo-terminal of 80 x 25 in its default (cooked, echoing) mode.
pty_child pty_start(const std::string& name, const std::vector<std::string>& env = {});
void pty_write(pty_child& child, const std::string& bytes);
// Reads into `seen` until it holds `needle` after position `from`, or the deadline passes.
bool pty_wait_for(pty_child& child, const std::string& needle, double timeout_seconds,
                  std::size_t from = 0);
// Reads whatever arrives for `seconds`.
void pty_drain(pty_child& child, double seconds);
// Waits for the child's end (killing it past the deadline) and returns its wait status, or -1.
int pty_finish(pty_child& child, double timeout_seconds);
struct termios pty_settings(const pty_child& child);
void pty_close(pty_child& child);

// Like pty_start, for any command: `argv[0]` is looked up in PATH (a shell, `env`, a program
// given by its program_path). E2E_RUNNER is not put in front.
pty_child pty_start_command(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env = {});
// The terminal's foreground process group, as a shell with job control sets it: the job that
// has the keyboard. -1 when it cannot be told.
pid_t pty_foreground(const pty_child& child);

// What the system says process `pid` is doing: 'R' running, 'S' sleeping, 'T' stopped, 'Z' ended
// but not yet collected by its parent, and so on; 0 when there is no such process. Works for a
// process that is not the caller's child (a job of a shell the test drives). Linux only.
char process_state(pid_t pid);
// Wait, up to the deadline, until `pid` is stopped / has ended (gone, or ended and waiting to be
// collected). False when the deadline passed first.
bool await_stop(pid_t pid, double timeout_seconds);
bool await_end(pid_t pid, double timeout_seconds);

// Whether GBK bytes `gbk` and UTF-8 bytes `utf8` are the same text, checked through iconv.
bool same_text(const char* gbk, const char* utf8);
