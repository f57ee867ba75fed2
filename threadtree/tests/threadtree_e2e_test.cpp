#include "prompt.h"

#include "checks.h"
#include "text.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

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
    // Editors on the target system start a text with a UTF-8 byte-order mark.
    {"\xef\xbb\xbfX(Y,Z)\n", "YXZ"},
    {"\xef\xbb\xbf\r\n  A\r\n", "A"},
    {"\xef\xbb\xbf", ""},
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
    // The parser would take a NUL for the end of the word, and the tree before it for the whole.
    {std::string("A(B,\0C)\n", 8), "threadtree: malformed tree: NUL byte (\\x00) at byte 5"},
    {std::string("\0A(B)\n", 6), "threadtree: malformed tree: NUL byte (\\x00) at byte 1"},
    {std::string("A\0", 2), "threadtree: malformed tree: NUL byte (\\x00) at byte 2"},
    {std::string("A(B)C\0", 6),
     "threadtree: malformed tree: second label outside every parenthesis at byte 5"},
    // A byte-order mark is one only at the very start, and only whole.
    {" \xef\xbb\xbfX\n", "threadtree: malformed tree: second label outside every parenthesis at "
                         "byte 2 (\\xef\\xbb\\xbfX: a label is one byte)"},
    {"\xef\xbbX\n", "threadtree: malformed tree: second label outside every parenthesis at byte 2 "
                    "(\\xef\\xbbX: a label is one byte)"},
    // A character of several bytes is as many labels: where the wrong byte is 0x80 or above, the
    // message shows the word from the start of the run of such bytes it stands in, and says so.
    {"你(好,吗)\n", "threadtree: malformed tree: second label outside every parenthesis at byte 2 "
                    "(\\xe4\\xbd\\xa0(\\xe5\\xa5\\xbd,\\xe5\\x90\\x97): a label is one byte)"},
    {"\xc4\xe3(\xba\xc3,\xc2\xf0)\n", "threadtree: malformed tree: second label outside every "
                                      "parenthesis at byte 2 (\\xc4\\xe3(\\xba\\xc3,\\xc2\\xf0): a "
                                      "label is one byte)"},
    {"A(B)你\n", "threadtree: malformed tree: second label outside every parenthesis at byte 5 "
                 "(\\xe4\\xbd\\xa0: a label is one byte)"},
    // Bounded as every word a message shows: the bytes that fit in 40 characters, then "...".
    {"你好好好好好好好好好好好好好好好好好好好好\n",
     "threadtree: malformed tree: second label outside every parenthesis at byte 2 "
     "(\\xe4\\xbd\\xa0\\xe5\\xa5\\xbd\\xe5\\xa5\\xbd\\xe5...: a label is one byte)"},
    {"A\x80\n", "threadtree: malformed tree: second label outside every parenthesis at byte 2 "
                "(\\x80: a label is one byte)"},
    {"A\x7f\n", "threadtree: malformed tree: second label outside every parenthesis at byte 2"},
    {"A(\xb6)B\n", "threadtree: malformed tree: second label outside every parenthesis at byte 5"},
    // Text saved as UTF-16: a zero byte after every letter.
    {as_utf16("A(B)\n"), "threadtree: input is UTF-16; save it as plain text (ANSI or UTF-8)"},
    {as_utf16("A", false), "threadtree: input is UTF-16; save it as plain text (ANSI or UTF-8)"},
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

// A prompt that cannot be shown is told at once, while the input is still open and empty: the
// user is not left to type a tree for nothing.
TEST(ThreadtreeOutputEndToEnd, APromptThatFailsEndsTheProgramBeforeItWaits) {
    const struct {
        const char* why;
        run_options options;
        bool native_only;
        const char* reason;
    } cases[] = {
        {"a full disk", output_to_file("/dev/full", input_held_open()), true,
         "No space left on device"},
        {"a closed pipe, SIGPIPE ignored", output_closed(input_held_open()), false, "Broken pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.native_only && !native_run())
            continue;
        expect_error_with_reason(run_program("threadtree", c.options), "",
                                 "threadtree: write error on standard output: ", c.reason);
    }
}

// threadtree takes its word and the white space that ends it, and leaves the rest of the input
// to whoever reads standard input next: here the shell's next command, as in
// `{ threadtree; cat; } < file`.
struct rest_case {
    const char* why;
    std::string input;
    std::string labels;
    std::string rest; // what the next reader gets
};

void PrintTo(const rest_case& c, std::ostream* os) {
    *os << c.why;
}

const rest_case rest_cases[] = {
    {"a blank after the word", "A(B,C) rest", "BAC", "rest"},
    {"white space before the word", " \n\t A(B,C)\nrest of it", "BAC", "rest of it"},
    {"a tab after the word, then more", "A(B,C)\t\t rest", "BAC", "\t rest"},
    {"the word at the end", "A(B,C)", "BAC", ""},
    {"a byte-order mark before the word", "\xef\xbb\xbfX(Y,Z) rest", "YXZ", "rest"},
    {"more after the word than one read takes", "A(B,C) " + std::string(10000, 'x'), "BAC",
     std::string(10000, 'x')},
    {"white space before the word longer than one read", std::string(5000, ' ') + "A rest", "A",
     "rest"},
    {"no word", "   ", "", ""},
};

std::string file_holding(const std::string& bytes) {
    std::string path = ::testing::TempDir() + "threadtree_rest_XXXXXX";
    int fd = mkstemp(&path[0]);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        ADD_FAILURE() << "cannot write " << path;
    close(fd);
    return path;
}

// The shell runs the program, then `cat`, on one standard input.
std::vector<std::string> then_cat() {
    std::vector<std::string> command = {"sh", "-c", "\"$@\"; cat", "sh"};
    for (const std::string& word : program_command("threadtree"))
        command.push_back(word);
    return command;
}

class ThreadtreeRestOfInputEndToEnd : public ::testing::TestWithParam<rest_case> {};

TEST_P(ThreadtreeRestOfInputEndToEnd, IsLeftToTheNextReaderOfAFile) {
    const rest_case& c = GetParam();
    std::string path = file_holding(c.input);
    run_result r = run_command(then_cat(), input_from_file(path));
    unlink(path.c_str());
    expect_output(r, prompt_gbk + c.labels + c.rest, 0);
    EXPECT_EQ(r.err, "");
}

TEST_P(ThreadtreeRestOfInputEndToEnd, IsLeftToTheNextReaderOfAPipe) {
    const rest_case& c = GetParam();
    run_result r = run_command(then_cat(), with_input(c.input));
    expect_output(r, prompt_gbk + c.labels + c.rest, 0);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, ThreadtreeRestOfInputEndToEnd, ::testing::ValuesIn(rest_cases));

} // namespace
