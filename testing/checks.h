#pragma once

// gtest checks of a whole run of a program, with the line ends its platform writes.

#include "process.h"

#include <string>

// `text` with the line ends the programs' platform writes: CR LF when E2E_CRLF=1.
std::string on_platform(const std::string& text);

// The run ended by itself within its deadline, wrote exactly `out` (line ends as on the
// platform), and exited with `code`; expect_error also wants standard error to be exactly the
// one line `err` (given without its line end).
void expect_output(const run_result& r, const std::string& out, int code = 0);
void expect_error(const run_result& r, const std::string& out, const std::string& err,
                  int code = 1);
// As expect_error, for a line that ends in the system's reason for a failure, as its run-time
// words it: natively the line must be `err` and `reason`; under a runner such as Wine, `err`
// and a reason of that run-time's own. With no reason, the line is `err` everywhere.
void expect_error_with_reason(const run_result& r, const std::string& out, const std::string& err,
                              const std::string& reason, int code = 1);
// Runs `name` with standard output on a full disk (/dev/full) and expects it to say so: the
// one line "NAME: write error on standard output: No space left on device" (the run-time's own
// words under a runner) and status 1.
void expect_write_error(const std::string& name, const run_options& options);

// `o` with the child's address space capped at `bytes`, to show that a program never holds what
// it is given. Neither the sanitizer build's shadow memory nor an emulator such as Wine can start
// under such a cap: there the case runs uncapped and checks the output alone.
run_options capped(unsigned long long bytes, run_options o = {});
