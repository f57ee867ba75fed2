/*
 * Compares a finished run with what was expected and reports differences as test failures. The
 * checks build on each other: expect_error adds standard error to expect_output, and the two
 * checks for system reasons end in one of these. Expected text passes through on_platform, so
 * callers write plain line feeds.
 */
#include "checks.h"

#include "text.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::string on_platform(const std::string& text) {
    const char* crlf = std::getenv("E2E_CRLF");
    return crlf != nullptr && std::string(crlf) == "1" ? with_crlf(text) : text;
}

void expect_output(const run_result& r, const std::string& out, int code) {
    // Set beside the expected text, megabytes of output would only bury the failure.
    if (r.overflowed) {
        // Only the first 200 bytes are shown, and the other checks on the output and status are
        // left out.
        ADD_FAILURE() << "the program wrote without end; it began with "
                      << ::testing::PrintToString(r.out.substr(0, 200));
        return;
    }
    EXPECT_FALSE(r.timed_out) << "the program did not end within its deadline";
    EXPECT_EQ(r.out, on_platform(out));
    EXPECT_EQ(r.exit_code, code) << "stderr: " << r.err;
}

void expect_error(const run_result& r, const std::string& out, const std::string& err, int code) {
    expect_output(r, out, code);
    EXPECT_EQ(r.err, on_platform(err + "\n"));
}

void expect_error_with_reason(const run_result& r, const std::string& out, const std::string& err,
                              const std::string& reason, int code) {
    if (native_run() || reason.empty()) {
        expect_error(r, out, err + reason, code);
        return;
    }
    expect_output(r, out, code);
    const std::string line_end = on_platform("\n");
    // One line means that the first line end is also the last thing written. The strict comparison
    // demands at least one byte of reason after `err`.
    bool one_line = r.err.size() > err.size() + line_end.size() && r.err.rfind(err, 0) == 0 &&
                    r.err.find(line_end) == r.err.size() - line_end.size();
    EXPECT_TRUE(one_line) << "want one line of " << err << "REASON, got: " << r.err;
}

void expect_write_error(const std::string& name, const run_options& options) {
    run_options o = options;
    // Opening /dev/full succeeds, but every write to it fails for lack of space.
    o.stdout_file = "/dev/full";
    expect_error_with_reason(run_program(name, o), "",
                             name + ": write error on standard output: ", "No space left on device",
                             1);
}

run_options capped(unsigned long long bytes, run_options o) {
    // Otherwise `o` goes back with its address space setting unchanged.
    if (!sanitized_build() && native_run())
        o.address_space = bytes;
    return o;
}
