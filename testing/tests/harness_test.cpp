#include "bounded.h"
#include "checks.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(HarnessRunProgram, FeedsInputAndCollectsBothStreamsAndTheStatus) {
    run_result r = run_program("harness_probe", "echo first line\nsecond\n");
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, "first line\nsecond\n");
    EXPECT_EQ(r.err, "harness_probe: done\n");
    EXPECT_EQ(r.exit_code, 3);
}

TEST(HarnessRunProgram, PassesEachArgumentAsOneWord) {
    run_options o;
    o.input = "args\n";
    o.args = {"--help", "two words", "", "-"};
    run_result r = run_program("harness_probe", o);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, "[--help]\n[two words]\n[]\n[-]\n");
    EXPECT_EQ(r.exit_code, 0);
}

// Any command, found on the PATH the options give, started in the folder they name: a shell
// that runs a line as a user types it.
TEST(HarnessRunCommand, RunsACommandInTheFolderAndWithThePathGiven) {
    run_options o;
    o.input = "typed\n";
    o.directory = "/";
    o.env = {"PATH=/nonexistent:/usr/bin:/bin"};
    run_result r = run_command({"sh", "-c", "pwd; echo \"$PATH\"; cat; exit 4"}, o);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, "/\n/nonexistent:/usr/bin:/bin\ntyped\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 4);
    o.directory = "/nonexistent";
    r = run_command({"sh", "-c", "exit 0"}, o);
    EXPECT_EQ(r.exit_code, 127);
    EXPECT_EQ(r.err, "harness: cannot enter /nonexistent\n");
}

TEST(HarnessRunProgram, LargeInputAndOutputDoNotDeadlock) {
    std::string big(4 << 20, 'x');
    run_options o;
    o.input = "echo\n" + big;
    o.output_limit = 5 << 20;
    run_result r = run_program("harness_probe", o);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out.size(), big.size());
    EXPECT_EQ(r.exit_code, 3);
}

TEST(HarnessRunProgram, KillsAHangingChildAtTheDeadlineAndSaysSo) {
    run_options o;
    o.input = "hang\n";
    o.timeout_seconds = 0.5;
    auto start = std::chrono::steady_clock::now();
    run_result r = run_program("harness_probe", o);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(HarnessRunProgram, StopsAnEndlessWriterOnceEnoughIsRead) {
    run_options o;
    o.input = "flood\n";
    o.stop_after = 6000;
    run_result r = run_program("harness_probe", o);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, SIGTERM);
    EXPECT_GE(r.out.size(), 6000u);
    EXPECT_EQ(r.out.substr(0, 12), "flood\nflood\n");
}

TEST(HarnessRunProgram, SendsStandardOutputToAFileWhenAsked) {
    if (!native_run())
        GTEST_SKIP();
    run_options o;
    o.input = "echo lost\n";
    o.stdout_file = "/dev/null";
    run_result r = run_program("harness_probe", o);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exit_code, 3);
}

TEST(HarnessRunProgram, KillsAWriterThatPassesTheOutputLimit) {
    run_options o;
    o.input = "flood\n";
    o.output_limit = 100000;
    run_result r = run_program("harness_probe", o);
    EXPECT_TRUE(r.overflowed);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_LT(r.out.size(), 200000u);
}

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

// A file the child's standard input or output cannot be opened on fails the child before the
// program starts, and says which: a run that went on with the pipe in its place would pass for
// one that read or wrote the file.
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
