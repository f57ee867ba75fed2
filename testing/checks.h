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
// Runs `name` with standard output on a full disk (/dev/full) and expects it to say so: the
// one line "NAME: write error on standard output" and status 1.
void expect_write_error(const std::string& name, const run_options& options);
