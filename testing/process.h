#pragma once

// Runs a built program as a user would: standard input fed from a string, both outputs collected,
// the exit status kept, and a deadline past which the child is killed. E2E_BIN_DIR (else bin/),
// E2E_RUNNER ("wine", put before the path) and E2E_EXE_SUFFIX let the same cases check the
// Windows build.

#include "exec.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

struct run_options {
    std::string input;                    // bytes on standard input, which is then closed
    std::vector<std::string> args;        // the program's arguments, after its name
    double timeout_seconds = 10;          // past this the child is killed and `timed_out` set
    std::size_t stop_after = 0;           // nonzero: once standard output holds this many bytes,
                                          // end the child with SIGTERM (for programs with no end)
    std::size_t output_limit = 1 << 20;   // past this many bytes on both outputs together the
                                          // child is killed and `overflowed` set
    std::vector<std::string> env;         // "NAME=value" entries added to the inherited
                                          // environment, or replacing one; "NAME" removes it
    unsigned long long address_space = 0; // nonzero: soft and hard RLIMIT_AS of the child, else
                                          // command_address_space()
    std::string stdout_file; // nonempty: standard output goes to this existing file (/dev/full)
    std::string directory;   // nonempty: the child starts in this folder, or fails as for a file

    // The hostile ends of a run: see the helpers below. A file that cannot be opened fails the
    // child before the program starts: status 127, and on standard error "harness: cannot open
    // FILE as standard input" (or output).
    bool endless_input = false;   // `input` is written again and again, never closed
    std::string stdin_file;       // nonempty: standard input is this file, `input` unused
    bool stdin_closed = false;    // the child starts with no standard input at all
    bool ignore_sigpipe = false;  // the child starts with SIGPIPE ignored, as after trap '' PIPE
    std::size_t stdout_bytes = 0; // nonzero: the reading end of standard output is closed once
                                  // this many bytes came, and `out` keeps just those
    bool stdout_closed = false;   // the reading end of standard output is closed before the
                                  // child starts: its first write fails
    bool stdin_held_open = false; // after `input`, standard input stays open and empty until the
                                  // child ends, as a terminal nobody types at
    std::size_t stdout_read_size = 0; // nonzero: standard output's reader takes at most this many
                                      // bytes a read
    // A terminal whose other side has closed, its master side left to the child: as standard
    // output, non-blocking (it takes some bytes, then none, and never says why); as standard
    // input, after `input`, which its other side wrote before it closed.
    bool stdout_hung_up = false;
    bool stdin_hung_up = false;
    int stdout_close_error = 0; // nonzero: the close of standard output fails with this errno
    // What other processes may do to a pipe they share with the child: see the helpers below.
    bool stdout_nonblocking = false; // standard output left O_NONBLOCK, and full, its reader slow
    bool stdin_nonblocking = false;  // standard input left O_NONBLOCK, `input` coming late
    bool stderr_nonblocking = false; // standard error left O_NONBLOCK, and full, its reader slow
    long failing_allocation = 0;     // nonzero: the program's N-th allocation fails
};

// Options for the usual inputs and outputs of a hostile user; each adds to `o`, so that they
// combine.
run_options with_input(std::string input, run_options o = {});
run_options endless_input(const std::string& input, run_options o = {});  // as from `yes`
run_options input_from_file(const std::string& path, run_options o = {}); // a directory, /dev/zero
run_options input_closed(run_options o = {});                             // as after <&-
run_options output_to_file(const std::string& path, run_options o = {});  // e.g. /dev/full
// Standard output a pipe that the reader closes after `bytes`, SIGPIPE ignored: as
// `trap '' PIPE; PROGRAM | head -c BYTES`.
run_options output_closed_after(std::size_t bytes, run_options o = {});
// Standard output a pipe whose reader is gone before the child starts, SIGPIPE ignored.
run_options output_closed(run_options o = {});
// Standard input a pipe that holds `input` and then stays open, never ending.
run_options input_held_open(const std::string& input = "", run_options o = {});
// Standard output's reader takes `bytes` at a time, so that a long write to a full pipe goes
// in parts.
run_options output_read_in(std::size_t bytes, run_options o = {});
// Standard output, or input, the master side of a terminal whose other side hung up, as a
// terminal window's that lost its program (see stdout_hung_up). Native only.
run_options output_to_hung_up_terminal(run_options o = {});
run_options input_from_hung_up_terminal(const std::string& input, run_options o = {});
// Standard output a pipe that another process left non-blocking, as tools run from shells and
// build systems do: it is full when the child starts, and its reader takes nothing until the
// child waits (or has ended). What filled it is no part of `out`.
run_options nonblocking_output(run_options o = {});
// Standard input a pipe left non-blocking, empty until the child waits (or has ended): then it
// gets `input`, and its end.
run_options late_nonblocking_input(const std::string& input, run_options o = {});
// Standard error a pipe left so, as nonblocking_output leaves standard output.
run_options nonblocking_errors(run_options o = {});
// The program's `nth` call to malloc, calloc or realloc since its main began fails, as when the
// heap is spent (testing/failing_allocator.cpp, loaded before it); `allocation_failed` tells
// whether the run made that many. For a program only: a shell would count its own. Only where
// allocations_can_fail().
run_options failing_allocation(long nth, run_options o = {});
// The variables of the environment that do the same for a program started another way (on a
// terminal), with no word on whether the run made that many.
std::vector<std::string> failing_allocation_env(long nth);
// The program's close of standard output closes it, then fails with `error`, as a file system
// that tells of a failed write only then (a full quota on NFS). Only where allocations_can_fail().
run_options failing_output_close(int error, run_options o = {});

struct run_result {
    std::string out;
    std::string err;
    int exit_code = -1; // -1 when a signal ended the child
    int signal = 0;     // the signal that ended it, else 0
    bool timed_out = false;
    bool stopped = false;           // ended by `stop_after`
    bool overflowed = false;        // killed for writing more than `output_limit`
    bool allocation_failed = false; // the run reached its `failing_allocation`
};

std::string program_path(const std::string& name);
// The command that starts `name`: E2E_RUNNER's words, then the program's path.
std::vector<std::string> program_command(const std::string& name);
run_result run_program(const std::string& name, const run_options& options);
// The same for any command (a shell that runs a line as typed, or starts a program and reads
// after it): `argv[0]` is looked up in PATH; E2E_RUNNER is not put in front, nor `args` after.
run_result run_command(const std::vector<std::string>& argv, const run_options& options);
run_result run_program(const std::string& name, const std::string& input);

// False when the programs run under E2E_RUNNER: cases that need POSIX (a pseudo-terminal,
// resource limits, signals) skip themselves then.
bool native_run();
// True in the sanitizer build.
bool sanitized_build();
// The address space of a command without a cap of its own (`address_space`, on pipes or on a
// terminal): 1 GiB, so that no process a test starts, the other end of a pipeline too, can take
// the machine's memory. 0 (no cap) in the sanitizer build and under E2E_RUNNER, whose shadow
// memory and emulator cannot start under it (as capped() has it), or under a lower limit.
unsigned long long command_address_space();
// Whether failing_allocation can be used: natively, outside the sanitizer build, whose own
// allocator refuses to start behind one loaded before it.
bool allocations_can_fail();
// Whether what `o` asks of the child's pipes and heap can be made where the tests run: a pipe's
// flags and a terminal are a POSIX system's, and an allocation or a close fails as
// allocations_can_fail says.
bool can_be_made_here(const run_options& o);

// Sends `sig` to process `pid`, a child of the test or a job of a shell it drives, or to the
// process group that `leader` leads. A pid that names no one process (-1 from a start that
// failed, 0 or 1) is a test failure, never a signal to every process; so is a signal refused.
// False then, and also for a process that is gone already: what the test checks next tells.
bool signal_process(pid_t pid, int sig);
bool signal_group(pid_t leader, int sig);

// What the system says process `pid` is doing: 'R' running, 'S' sleeping, 'T' stopped, 'Z' ended
// but not yet collected by its parent, and so on; 0 when there is no such process. Works for a
// process that is not the caller's child (a job of a shell the test drives). Linux only.
char process_state(pid_t pid);
// Wait, up to the deadline, until `pid` is stopped / has ended (gone, or ended and waiting to be
// collected). False when the deadline passed first.
bool await_stop(pid_t pid, double timeout_seconds);
bool await_end(pid_t pid, double timeout_seconds);
// The same until `pid` sleeps, as a program does once it waits for input.
bool await_sleep(pid_t pid, double timeout_seconds);
// The same until `pid` sleeps inside system call `number` (SYS_write, say: a write that the
// terminal holds).
bool await_sleep_in(pid_t pid, long number, double timeout_seconds);
