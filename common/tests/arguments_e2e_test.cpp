#include "checks.h"
#include "text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <vector>

// The command line as every program takes it, shown on a few of them. The cases every program
// must pass, each family's programs a row, are in testing/program_cases.cpp.

namespace {

// A run of `program` with `args` and `input`, bounded: a program that went on to its work fails
// in seconds, its output and, natively, its memory held short.
run_result run_with(const std::string& program, const std::string& input,
                    const std::vector<std::string>& args) {
    run_options o;
    o.input = input;
    o.args = args;
    o.timeout_seconds = native_run() ? 5 : 30;
    o.stop_after = 16384;
    if (native_run() && !sanitized_build())
        o.address_space = 256ULL << 20;
    return run_program(program, o);
}

// An argument that holds a terminal's control sequence reaches standard error as text. (A byte
// beyond ASCII is not tried here: Wine hands it over in another encoding.)
TEST(ArgumentsEndToEnd, ARefusedArgumentIsShownAsText) {
    expect_error(run_with("hashsteps", "3\n", {"\x1b[31mX\a\n"}), "",
                 "hashsteps: unrecognized argument '\\x1b[31mX\\x07\\x0a'\n"
                 "Try 'hashsteps --help'.");
}

// Which argument a refusal names, and the one argument that leaves a program as it was. The
// forms are decided in one place; two programs, one that reads and one that does not, show it.
TEST(ArgumentsEndToEnd, FormsOfTheCommandLine) {
    struct program_input {
        const char* program;
        const char* input;
    };
    const program_input walk = {"ptrwalk", ""};
    const program_input sum = {"series-pretest", "1\n"};
    struct {
        const program_input* program;
        std::vector<std::string> args;
        const char* out; // for a run that does its work
        const char* refused;
    } cases[] = {
        {&walk, {"--"}, "20 50 50 41\n", nullptr},
        {&sum, {"--"}, "1.6321206\n12", nullptr},
        {&walk, {"-"}, "", "-"},
        {&sum, {"-"}, "", "-"},
        {&walk, {"-h"}, "", "-h"},
        {&walk, {"--help", "x"}, "", "x"},
        {&walk, {"--version", "--help"}, "", "--help"},
        {&walk, {"--", "--help"}, "", "--help"},
        {&sum, {"1"}, "", "1"},
    };
    for (const auto& c : cases) {
        std::string name = c.program->program;
        std::string line = name;
        for (const std::string& a : c.args)
            line += " [" + a + "]";
        SCOPED_TRACE(line);
        run_result r = run_with(name, c.program->input, c.args);
        if (c.refused == nullptr) {
            expect_output(r, c.out);
            EXPECT_EQ(r.err, "");
        } else {
            expect_error(r, "",
                         name + ": unrecognized argument '" + c.refused + "'\nTry '" + name +
                             " --help'.");
        }
    }
}

// Standard output closed before the start, as every program meets it among the cases of
// program_cases.cpp: one that had nothing to write has not failed.
TEST(ArgumentsEndToEnd, AClosedOutputWithNothingWrittenIsNoFailure) {
    if (!native_run())
        GTEST_SKIP() << "a descriptor closed by a POSIX shell";
    run_options nothing;
    nothing.input = "\n";
    run_result r =
        run_command({"sh", "-c", "exec \"$0\" >&-", program_path("series-posttest")}, nothing);
    expect_output(r, "");
    EXPECT_EQ(r.err, "");
}

// The flag belongs to the open pipe, which the program shares: it stays as the program found it,
// for the next command of the shell line, which tells what it finds.
TEST(ArgumentsEndToEnd, NonBlockingPipesAreLeftNonBlocking) {
    if (!native_run())
        GTEST_SKIP() << "a pipe's flags as a POSIX system has them";
    const std::string flags_of = "sed -n 's/^flags:[[:space:]]*//p' /proc/self/fdinfo/";
    run_result r = run_command(
        {"sh", "-c", "\"$0\" && " + flags_of + "0 && " + flags_of + "1", program_path("hashsteps")},
        late_nonblocking_input("1\n", nonblocking_output()));
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], " # ");
    for (std::size_t i : {1u, 2u})
        EXPECT_NE(std::stoul(lines[i], nullptr, 8) & O_NONBLOCK, 0u) << "flags " << lines[i];
}

} // namespace
