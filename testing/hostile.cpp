/*
 * Builds a table of runs, each a set of options beside the output and error expected, and runs
 * every program through each row that can be made here. The options come from nested helpers: the
 * inner call makes them and the outer one adds to them. A row holds one output for each program,
 * in the order of `programs`, so the table and the loop must be given families of the same size
 * and order.
 */
#include "hostile.h"

#include "checks.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const char utf16_message[] = "input is UTF-16; save it as plain text (ANSI or UTF-8)";

} // namespace

std::vector<hostile_case> shared_hostile_cases(const std::vector<std::string>& threes) {
    // One empty string for each program, not an empty vector: the rows without an answer must pass
    // the size check too.
    const std::vector<std::string> nothing(threes.size());
    // The first five bytes arrive, then the reader is gone: every answer to 3 is longer.
    std::vector<std::string> first_five;
    // The row that uses these sets `stdout_bytes` to 5, and the runner cuts what it read to that
    // length, so an answer "1 2 3\n" is compared as "1 2 3".
    for (const std::string& three : threes)
        first_five.push_back(three.substr(0, 5));
    // A null error text marks a run that must succeed; an empty reason, a message with nothing
    // from the system after it. Rows that fail after a whole "3 " or "3\n" still expect `threes`.
    return {
        {"NUL bytes without end", capped(hostile_cap, input_from_file("/dev/zero")), nothing,
         "not a number: \\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00...", ""},
        {"a long word after a number",
         with_input("3 " + std::string(hostile_huge, 'x') + " 1\n", capped(hostile_cap)), threes,
         "not a number: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...", ""},
        {"a long run of digits after a number",
         with_input("3 " + std::string(hostile_huge, '1') + " 1\n", capped(hostile_cap)), threes,
         "not a number: 1111111111111111111111111111111111111111...", ""},
        // Text saved as UTF-16: a zero byte beside every digit.
        {"UTF-16 of +3, low byte first", with_input(as_utf16("+3\n")), nothing, utf16_message, ""},
        {"UTF-16 of +3, high byte first", with_input(as_utf16("+3\n", false)), nothing,
         utf16_message, ""},
        {"UTF-16 of -1, low byte first", with_input(as_utf16("-1\n")), nothing, utf16_message, ""},
        {"UTF-16 of -1, high byte first", with_input(as_utf16("-1\n", false)), nothing,
         utf16_message, ""},
        {"a directory", input_from_file("/"), nothing,
         "read error on standard input: ", "Is a directory"},
        {"no standard input", input_closed(), nothing,
         "read error on standard input: ", "Bad file descriptor"},
        // The read after "12" fails: no answer to a number that the read had not finished.
        {"a read that fails in the middle of a number", input_from_hung_up_terminal("12"), nothing,
         "read error on standard input: ", "Input/output error"},
        {"output closed early, SIGPIPE ignored, numbers without end",
         output_closed_after(5, endless_input("3\n")), first_five,
         "write error on standard output: ", "Broken pipe"},
        {"a full disk, numbers without end", output_to_file("/dev/full", endless_input("1\n")),
         nothing, "write error on standard output: ", "No space left on device"},
        // What is never read is no part of `out`; the terminal takes some, then no more.
        {"output a terminal whose other side hung up, numbers without end",
         output_to_hung_up_terminal(endless_input("3\n")), nothing,
         "write error on standard output: ", "Broken pipe"},
        {"the close of standard output fails", failing_output_close(EDQUOT, with_input("3\n")),
         threes, "write error on standard output: ", "Disk quota exceeded"},
        // Pipes that another process left non-blocking: the program waits for them.
        {"output non-blocking and full, its reader slow", nonblocking_output(with_input("3\n")),
         threes, nullptr, ""},
        {"input non-blocking, the number late", late_nonblocking_input("3\n"), threes, nullptr, ""},
        {"input non-blocking, its end late with nothing before it", late_nonblocking_input(""),
         nothing, nullptr, ""},
        {"errors non-blocking and full, their reader slow", nonblocking_errors(with_input("3 x\n")),
         threes, "not a number: x", ""},
    };
}

void expect_hostile_answers(const std::vector<std::string>& programs,
                            const std::vector<hostile_case>& cases) {
    for (const hostile_case& c : cases) {
        // Guards `c.out[i]` below. A wrong size ends the whole function, not just the row, and is
        // reported even for a row that would be skipped.
        ASSERT_EQ(c.out.size(), programs.size()) << c.why << ": an output for each program";
        // With a runner set in E2E_RUNNER, for example, the non-blocking and terminal rows are
        // passed over without a failure.
        if (!can_be_made_here(c.options))
            continue;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            SCOPED_TRACE(programs[i] + ": " + c.why);
            run_options o = c.options;
            // The row's `seconds` replaces whatever deadline its options carried.
            o.timeout_seconds = c.seconds;
            run_result r = run_program(programs[i], o);
            // Null, not "", chooses success: status 0 and nothing on standard error.
            if (c.err == nullptr) {
                expect_output(r, c.out[i], 0);
                EXPECT_EQ(r.err, "");
            } else {
                expect_error_with_reason(r, c.out[i], programs[i] + ": " + c.err, c.reason);
            }
        }
    }
}
