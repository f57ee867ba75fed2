#include "bounded.h"
#include "checks.h"
#include "text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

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

TEST(HarnessSameText, TellsEqualAndDifferentTexts) {
    EXPECT_TRUE(same_text("\xc4\xe3\xba\xc3", "你好"));
    EXPECT_FALSE(same_text("\xc4\xe3\xba\xc3", "你"));
    EXPECT_FALSE(same_text("\xc4\xe3", "\xc4\xe3"));
}

} // namespace
