#include "checks.h"
#include "pty.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string prompt_gbk =
    "\xca\xe4\xc8\xeb\xd2\xaa\xcf\xdf\xcb\xf7\xbb\xaf\xb5\xc4\xb6\xfe\xb2\xe6\xca\xf7\xa3\xba";
const std::string prompt_utf8 = "输入要线索化的二叉树：";

struct walk_case {
    std::string input;
    std::string labels;
};

void PrintTo(const walk_case& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.input);
}

const walk_case walk_cases[] = {
    {"A(B(D,E),C(,F))\n", "DBEACF"},
    {"A\n", "A"},
    {"A(B,)\n", "BA"},
    {"A(,C)\n", "AC"},
    {"A(B,C\n", "BAC"},
    {"A(B(C)D)\n", "DA"},
    {",\n", ""},
    {"A(B,C)", "BAC"},
    {"  \t\n  A(B,C)   \n", "BAC"},
    {"A(B,C) X(Y,Z)\n", "BAC"},
    {"A(B,C)\nAB\n", "BAC"},
    {"A(B)(C)\n", "CBA"},
    {"A(B,C,D)\n", "BAD"},
    {"#(1,2)\n", "1#2"},
    {"", ""},
    {"   \n\n", ""},
    // The longest word the buffer takes: 99 bytes, 49 parentheses open at once.
    {"A" +
         [] {
             std::string s;
             for (int i = 0; i < 49; i++)
                 s += "(B";
             return s;
         }() +
         "\n",
     std::string(49, 'B') + "A"},
};

class ThreadtreeWalkEndToEnd : public ::testing::TestWithParam<walk_case> {};

TEST_P(ThreadtreeWalkEndToEnd, PromptsThenWritesTheLabelsInOrder) {
    const walk_case& c = GetParam();
    run_result r = run_program("threadtree", c.input);
    expect_output(r, prompt_gbk + c.labels, 0);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Words, ThreadtreeWalkEndToEnd, ::testing::ValuesIn(walk_cases));

struct refusal_case {
    std::string input;
    std::string message;
};

void PrintTo(const refusal_case& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.input);
}

const refusal_case refusal_cases[] = {
    {"AB\n", "threadtree: malformed tree: second label outside every parenthesis at byte 2"},
    {"A(B)C\n", "threadtree: malformed tree: second label outside every parenthesis at byte 5"},
    {"A,B\n", "threadtree: malformed tree: second label outside every parenthesis at byte 3"},
    {"(A)\n", "threadtree: malformed tree: '(' before the first label at byte 1"},
    {"A(B))C\n", "threadtree: malformed tree: ')' with no open parenthesis at byte 5"},
    {"A)(B\n", "threadtree: malformed tree: ')' with no open parenthesis at byte 2"},
    {"A" + std::string(51, '(') + "\n",
     "threadtree: malformed tree: more than 50 parentheses open at byte 52"},
    {std::string(100, 'A') + "\n", "threadtree: word longer than 99 bytes"},
    {"A(" + std::string(200, 'B') + ")", "threadtree: word longer than 99 bytes"},
};

class ThreadtreeRefusalEndToEnd : public ::testing::TestWithParam<refusal_case> {};

TEST_P(ThreadtreeRefusalEndToEnd, WritesOnlyThePromptAndOneLineOnStandardError) {
    const refusal_case& c = GetParam();
    expect_error(run_program("threadtree", c.input), prompt_gbk, c.message, 1);
}

INSTANTIATE_TEST_SUITE_P(Words, ThreadtreeRefusalEndToEnd, ::testing::ValuesIn(refusal_cases));

// Standard input that is no source of words: a read error is reported as one, never taken for
// the end of the input (which would give an empty tree and status 0).
struct source_case {
    const char* why;
    run_options options;
    std::string message;
    const char* reason; // the system's reason for the failure at the end of the message, or ""
};

void PrintTo(const source_case& c, std::ostream* os) {
    *os << c.why;
}

const source_case source_cases[] = {
    {"a directory", input_from_file("/"),
     "threadtree: read error on standard input: ", "Is a directory"},
    {"no standard input", input_closed(),
     "threadtree: read error on standard input: ", "Bad file descriptor"},
    {"NUL bytes without end", input_from_file("/dev/zero"), "threadtree: word longer than 99 bytes",
     ""},
};

class ThreadtreeSourceEndToEnd : public ::testing::TestWithParam<source_case> {};

TEST_P(ThreadtreeSourceEndToEnd, WritesOnlyThePromptAndOneLineOnStandardError) {
    run_options o = GetParam().options;
    o.timeout_seconds = 10;
    expect_error_with_reason(run_program("threadtree", o), prompt_gbk, GetParam().message,
                             GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ThreadtreeSourceEndToEnd, ::testing::ValuesIn(source_cases));

TEST(ThreadtreeOutputEndToEnd, AFullDiskIsAnErrorNotSuccess) {
    if (!native_run())
        GTEST_SKIP();
    run_options o;
    o.input = "A(B,C)\n";
    expect_write_error("threadtree", o);
}

// On a terminal the prompt must be on screen before the user types, and in the form the
// terminal's locale shows.
struct terminal_case {
    const char* lang;
    std::string prompt;
};

void PrintTo(const terminal_case& c, std::ostream* os) {
    *os << "LANG=" << c.lang;
}

class ThreadtreeTerminalEndToEnd : public ::testing::TestWithParam<terminal_case> {};

TEST_P(ThreadtreeTerminalEndToEnd, PromptShowsBeforeInputInTheTerminalsEncoding) {
    if (!native_run())
        GTEST_SKIP();
    const terminal_case& c = GetParam();
    pty_child child =
        pty_start("threadtree", {"LC_ALL=", "LC_CTYPE=", std::string("LANG=") + c.lang});
    ASSERT_TRUE(pty_wait_for(child, c.prompt, 10)) << pty_excerpt(child);
    pty_write(child, "A(B(D,E),C(,F))\n");
    ASSERT_TRUE(pty_wait_for(child, "DBEACF", 10)) << pty_excerpt(child);
    int status = pty_finish(child, 10);
    pty_close(child);
    EXPECT_EQ(child.seen.rfind(c.prompt, 0), 0u) << pty_excerpt(child);
    EXPECT_EQ(child.seen, c.prompt + "A(B(D,E),C(,F))\r\nDBEACF");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A locale that is named but not installed (as over ssh or in a container, where en_GB.UTF-8
// was never generated) still names the terminal's encoding.
INSTANTIATE_TEST_SUITE_P(Locales, ThreadtreeTerminalEndToEnd,
                         ::testing::Values(terminal_case{"C.UTF-8", prompt_utf8},
                                           terminal_case{"C", prompt_gbk},
                                           terminal_case{"en_GB.UTF-8", prompt_utf8},
                                           terminal_case{"en_GB.utf8", prompt_utf8},
                                           terminal_case{"en_GB.ISO-8859-1", prompt_gbk},
                                           terminal_case{"en_GB", prompt_gbk}));

} // namespace
