#include "bounded.h"
#include "checks.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// How a run ended: by itself, or ended by the harness for one of its reasons.
enum class ended_by { itself, deadline, stop_after, output_limit };

// The size of standard output, as a range.
struct size_range {
    std::size_t at_least;
    std::size_t at_most;
};
constexpr size_range any_size = {0, std::numeric_limits<std::size_t>::max()};
constexpr size_range exactly(std::size_t n) {
    return {n, n};
}
constexpr size_range at_least(std::size_t n) {
    return {n, any_size.at_most};
}
constexpr size_range below(std::size_t n) {
    return {0, n - 1};
}
// A text the row does not check.
constexpr const char* unchecked = nullptr;

// One run through the harness and each field of its result that a row checks.
struct run_row {
    const char* name;
    std::vector<std::string> command; // run with run_command; empty: harness_probe, run_program
    run_options options;
    const char* out;        // all of standard output, or unchecked
    size_range out_size;    // its size
    const char* out_prefix; // its first bytes
    const char* err;        // all of standard error, or unchecked
    int exit_code;          // -1 when a signal ended the run
    int signal;
    ended_by ended;        // and so which of timed_out, stopped, overflowed is set
    double within_seconds; // the run took less than this; 0: not timed
    bool native_only;
};

void PrintTo(const run_row& row, std::ostream* os) {
    *os << row.name;
}

const std::vector<std::string> probe = {};
const std::vector<std::string> shell_line = {"sh", "-c", "pwd; echo \"$PATH\"; cat; exit 4"};

// More options, each added to `o` as process.h's helpers add theirs.
run_options with_args(std::vector<std::string> args, run_options o) {
    o.args = std::move(args);
    return o;
}
run_options in_folder(const std::string& directory, run_options o = {}) {
    o.directory = directory;
    return o;
}
run_options with_env(std::vector<std::string> env, run_options o) {
    o.env = std::move(env);
    return o;
}
run_options deadline(double seconds, run_options o) {
    o.timeout_seconds = seconds;
    return o;
}
run_options stop_after(std::size_t bytes, run_options o) {
    o.stop_after = bytes;
    return o;
}
run_options output_limit(std::size_t bytes, run_options o) {
    o.output_limit = bytes;
    return o;
}

const std::size_t big = 4 << 20;

// Each row: its name, what it runs and how; all of standard output, its size and its first
// bytes; standard error; the exit code, the signal and what ended the run; its time.
const run_row run_rows[] = {
    {"FeedsInputAndCollectsBothStreamsAndTheStatus", probe, with_input("echo first line\nsecond\n"),
     "first line\nsecond\n", any_size, "", "harness_probe: done\n", 3, 0, ended_by::itself, 0,
     false},
    {"PassesEachArgumentAsOneWord", probe,
     with_args({"--help", "two words", "", "-"}, with_input("args\n")),
     "[--help]\n[two words]\n[]\n[-]\n", any_size, "", unchecked, 0, 0, ended_by::itself, 0, false},
    // Any command, found on the PATH the options give, started in the folder they name: a shell
    // that runs a line as a user types it.
    {"RunsACommandInTheFolderAndWithThePathGiven", shell_line,
     in_folder("/", with_env({"PATH=/nonexistent:/usr/bin:/bin"}, with_input("typed\n"))),
     "/\n/nonexistent:/usr/bin:/bin\ntyped\n", any_size, "", "", 4, 0, ended_by::itself, 0, false},
    {"LargeInputAndOutputDoNotDeadlock", probe,
     output_limit(5 << 20, with_input("echo\n" + std::string(big, 'x'))), unchecked, exactly(big),
     "", unchecked, 3, 0, ended_by::itself, 0, false},
    {"KillsAHangingChildAtTheDeadlineAndSaysSo", probe, deadline(0.5, with_input("hang\n")),
     unchecked, any_size, "", unchecked, -1, SIGKILL, ended_by::deadline, 5, false},
    {"StopsAnEndlessWriterOnceEnoughIsRead", probe, stop_after(6000, with_input("flood\n")),
     unchecked, at_least(6000), "flood\nflood\n", unchecked, -1, SIGTERM, ended_by::stop_after, 0,
     false},
    {"SendsStandardOutputToAFileWhenAsked", probe,
     output_to_file("/dev/null", with_input("echo lost\n")), "", any_size, "", unchecked, 3, 0,
     ended_by::itself, 0, true},
    {"KillsAWriterThatPassesTheOutputLimit", probe, output_limit(100000, with_input("flood\n")),
     unchecked, below(200000), "", unchecked, -1, SIGKILL, ended_by::output_limit, 0, false},
};

class HarnessRun : public ::testing::TestWithParam<run_row> {};

TEST_P(HarnessRun, GivesWhatTheRowSays) {
    const run_row& row = GetParam();
    if (row.native_only && !native_run())
        GTEST_SKIP();
    auto start = std::chrono::steady_clock::now();
    run_result r = row.command.empty() ? run_program("harness_probe", row.options)
                                       : run_command(row.command, row.options);
    auto took = std::chrono::steady_clock::now() - start;
    if (row.out != unchecked) {
        EXPECT_EQ(r.out, row.out);
    }
    EXPECT_GE(r.out.size(), row.out_size.at_least);
    EXPECT_LE(r.out.size(), row.out_size.at_most);
    EXPECT_EQ(r.out.substr(0, std::strlen(row.out_prefix)), row.out_prefix);
    if (row.err != unchecked) {
        EXPECT_EQ(r.err, row.err);
    }
    EXPECT_EQ(r.exit_code, row.exit_code);
    EXPECT_EQ(r.signal, row.signal);
    EXPECT_EQ(r.timed_out, row.ended == ended_by::deadline);
    EXPECT_EQ(r.stopped, row.ended == ended_by::stop_after);
    EXPECT_EQ(r.overflowed, row.ended == ended_by::output_limit);
    if (row.within_seconds > 0) {
        EXPECT_LT(took, std::chrono::duration<double>(row.within_seconds));
    }
}

std::string row_name(const ::testing::TestParamInfo<run_row>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, HarnessRun, ::testing::ValuesIn(run_rows), row_name);

TEST(HarnessBoundedOutput, EndsAnEndlessWriterAtTheCeiling) {
    bounded_output out = write_bounded(100, [](std::ostream& o) {
        for (;;)
            o << "ab";
    });
    std::string fifty_pairs;
    for (int i = 0; i < 50; ++i)
        fifty_pairs += "ab";
    EXPECT_TRUE(out.exceeded);
    EXPECT_EQ(out.text, fifty_pairs);
}

TEST(HarnessBoundedOutput, KeepsWhatFits) {
    bounded_output out = write_bounded(5, [](std::ostream& o) { o << "abcde" << std::flush; });
    EXPECT_FALSE(out.exceeded);
    EXPECT_EQ(out.text, "abcde");
}

run_options probe_mode(const std::string& mode, run_options o = {}) {
    o.env.push_back("HARNESS_PROBE_MODE=" + mode);
    o.timeout_seconds = 10;
    return o;
}

struct input_case {
    const char* why;
    run_options options;
    const char* seen; // what the probe says its standard input is
};

const input_case input_cases[] = {
    {"a pipe with the input",
     [] {
         run_options o;
         o.input = "12345";
         return o;
     }(),
     "read 5\n"},
    {"an empty file", input_from_file("/dev/null"), "read 0\n"},
    {"a directory", input_from_file("/"), "error Is a directory\n"},
    {"closed", input_closed(), "error Bad file descriptor\n"},
};

TEST(HarnessRunProgram, GivesStandardInputFromAFileOrClosed) {
    for (const input_case& c : input_cases) {
        SCOPED_TRACE(c.why);
        run_result r = run_program("harness_probe", probe_mode("stdin", c.options));
        EXPECT_EQ(r.out, c.seen);
        EXPECT_EQ(r.exit_code, 0);
    }
}

// A file the child's standard input or output cannot be opened on, or a folder it cannot start
// in, fails the child before the program starts, and says which: a run that went on with the
// pipe in its place, or in the test's folder, would pass for one that had them.
TEST(HarnessRunProgram, FailsTheChildWhenAFileCannotBeOpened) {
    const struct {
        const char* why;
        run_options options;
        const char* err;
    } cases[] = {
        {"input", input_from_file("/nonexistent/input"),
         "harness: cannot open /nonexistent/input as standard input\n"},
        {"output", output_to_file("/nonexistent/output"),
         "harness: cannot open /nonexistent/output as standard output\n"},
        {"output, a directory", output_to_file("/"), "harness: cannot open / as standard output\n"},
        {"folder", in_folder("/nonexistent"), "harness: cannot enter /nonexistent\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        run_result r = run_program("harness_probe", probe_mode("stdin", c.options));
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.exit_code, 127);
    }
}

// The environment is made for the child before it starts: an entry replaces the variable of its
// name, inherited or given before it, and a bare name removes it.
TEST(HarnessRunProgram, GivesTheChildItsEnvironment) {
    setenv("HARNESS_PROBE_INHERITED", "old", 1);
    setenv("HARNESS_PROBE_GONE", "here", 1);
    setenv("HARNESS_PROBE_KEPT", "as it was", 1);
    run_options o;
    o.input = "env\n";
    o.env = {"HARNESS_PROBE_A=one", "HARNESS_PROBE_INHERITED=new", "HARNESS_PROBE_A=two",
             "HARNESS_PROBE_GONE"};
    run_result r = run_program("harness_probe", o);
    unsetenv("HARNESS_PROBE_INHERITED");
    unsetenv("HARNESS_PROBE_GONE");
    unsetenv("HARNESS_PROBE_KEPT");
    EXPECT_EQ(r.out, "HARNESS_PROBE_A=two\n"
                     "HARNESS_PROBE_INHERITED=new\n"
                     "HARNESS_PROBE_KEPT=as it was\n");
    EXPECT_EQ(r.exit_code, 0);
}

TEST(HarnessLinesOf, SplitsAtEachLineEnd) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\n", {"a"}},
        {"a\nbc", {"a", "bc"}},
        {"\n\nx\n", {"", "", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines_of(c.text), c.lines);
    }
}

TEST(HarnessRunProgram, RepeatsEndlessInputUntilTheChildEnds) {
    run_result r = run_program("harness_probe", probe_mode("take200005", endless_input("ab")));
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.out.size(), 200005u);
    EXPECT_EQ(r.out.substr(0, 5), "ababa");
    EXPECT_EQ(r.out.substr(r.out.size() - 6), "bababa");
}

TEST(HarnessRunProgram, StartsTheChildWithSigpipeIgnoredOnlyWhenAsked) {
    run_options ignoring;
    ignoring.ignore_sigpipe = true;
    EXPECT_EQ(run_program("harness_probe", probe_mode("sigpipe")).out, "default\n");
    EXPECT_EQ(run_program("harness_probe", probe_mode("sigpipe", ignoring)).out, "ignored\n");
}

// Once the reader has closed the pipe, the child's next write fails: with SIGPIPE ignored it sees
// the error, else the signal ends it.
TEST(HarnessRunProgram, ClosesStandardOutputAfterSoManyBytes) {
    run_result r =
        run_program("harness_probe", probe_mode("flood-checked", output_closed_after(100)));
    EXPECT_FALSE(r.timed_out);
    std::string floods;
    while (floods.size() < 100)
        floods += "flood\n";
    EXPECT_EQ(r.out, floods.substr(0, 100));
    EXPECT_EQ(r.err, "harness_probe: Broken pipe\n");
    EXPECT_EQ(r.exit_code, 4);

    run_options killed = output_closed_after(100);
    killed.ignore_sigpipe = false;
    r = run_program("harness_probe", probe_mode("flood-checked", killed));
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out.size(), 100u);
    EXPECT_EQ(r.signal, SIGPIPE);
}

// A reader gone before the child's first write: that write fails at once.
TEST(HarnessRunProgram, ClosesStandardOutputBeforeTheChildStarts) {
    run_result r = run_program("harness_probe", probe_mode("flood-checked", output_closed()));
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "harness_probe: Broken pipe\n");
    EXPECT_EQ(r.exit_code, 4);
}

// Held open, standard input gives the input and then nothing, without ending.
TEST(HarnessRunProgram, HoldsStandardInputOpenAfterTheInputWhenAsked) {
    const struct {
        run_options options;
        const char* mode; // how many bytes the probe takes before it tells, or peeks
        const char* seen;
    } cases[] = {
        {with_input("abcd"), "tell3", "abc|more\n"},
        {with_input("abc"), "tell3", "abc|ended\n"},
        {input_held_open("abc"), "peek3", "abc|open\n"},
        {input_held_open(), "peek0", "|open\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen);
        run_result r = run_program("harness_probe", probe_mode(c.mode, c.options));
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, c.seen);
        EXPECT_EQ(r.exit_code, 0);
    }
}

TEST(HarnessSameText, TellsEqualAndDifferentTexts) {
    EXPECT_TRUE(same_text("\xc4\xe3\xba\xc3", "你好"));
    EXPECT_FALSE(same_text("\xc4\xe3\xba\xc3", "你"));
    EXPECT_FALSE(same_text("\xc4\xe3", "\xc4\xe3"));
}

} // namespace
