#include "process.h"
#include "pty.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// On a terminal a message starts on a line of its own: after output that ended without a line
// end (the series' counter, the tree tool's prompt) it begins with one, and nowhere else. What the
// user typed and the terminal echoed after that output ends the line as well, if it ended with
// Enter. The bytes on pipes and files are the same as ever, as the other end-to-end tests show.

const std::string prompt =
    "\xca\xe4\xc8\xeb\xd2\xaa\xcf\xdf\xcb\xf7\xbb\xaf\xb5\xc4\xb6\xfe\xb2\xe6\xca\xf7\xa3\xba";
const std::string second_label =
    "threadtree: malformed tree: second label outside every parenthesis at byte 2\r\n";

// The program started on the terminal, its standard input and output there too ...
const char* const on_terminal = nullptr;
// ... or through a shell, with the program's path as $0 and the case's `input` in $INPUT.
const char piped[] = "printf '%s' \"$INPUT\" | \"$0\"";
const char piped_output_elsewhere[] = "printf '%s' \"$INPUT\" | \"$0\" >/dev/null";
const char after_a_line[] = "read -r go; exec \"$0\"";
// ... or on a terminal that another process left non-blocking, or that does not echo.
const char left_nonblocking[] = "\"$NONBLOCK\" 0; exec \"$0\"";
const char echo_off[] = "stty -echo; exec \"$0\"";
// ... or with its messages on another terminal, in $OTHER.
const char errors_elsewhere[] = "printf '%s' \"$INPUT\" | \"$0\" 2>\"$OTHER\"";

// A line the user types once the terminal shows `after` and the program waits for input.
struct typing {
    std::string after;
    std::string line;
};

struct message_case {
    const char* why;
    const char* program;
    const char* shell;
    std::string input;         // for the shell, in $INPUT
    std::string typed_ahead;   // typed at once, before the program has written anything
    std::vector<typing> typed; // in turn
    std::string screen;        // all that the terminal shows, its line ends CR LF
    std::string other_screen;  // all that the other terminal shows
};

void PrintTo(const message_case& c, std::ostream* os) {
    *os << c.program << ": " << c.why;
}

const message_case message_cases[] = {
    {"the counter, then a word from a pipe",
     "series-pretest",
     piped,
     "10 abc",
     "",
     {},
     "1.9999546\r\n41\r\nseries-pretest: not a number: abc\r\n",
     ""},
    // Every pseudo-terminal is a device of devpts: only the device's own number tells them apart.
    {"the counter, the message on another terminal",
     "series-pretest",
     errors_elsewhere,
     "10 abc",
     "",
     {},
     "1.9999546\r\n41",
     "series-pretest: not a number: abc\r\n"},
    {"a line end, then a word from a pipe",
     "series-posttest",
     piped,
     "10 abc",
     "",
     {},
     "1.9999546\r\nseries-posttest: not a number: abc\r\n",
     ""},
    {"a figure, then a word from a pipe",
     "hashsteps",
     piped,
     "1 x",
     "",
     {},
     " # \r\nhashsteps: not a number: x\r\n",
     ""},
    {"the prompt, then a tree from a pipe",
     "threadtree",
     piped,
     "AB",
     "",
     {},
     prompt + "\r\n" + second_label,
     ""},
    {"the prompt, then UTF-16 from a pipe",
     "threadtree",
     piped,
     "\xff\xfe"
     "A",
     "",
     {},
     prompt + "\r\nthreadtree: input is UTF-16; save it as plain text (ANSI or UTF-8)\r\n",
     ""},
    {"the counter written elsewhere",
     "series-pretest",
     piped_output_elsewhere,
     "10 abc",
     "",
     {},
     "series-pretest: not a number: abc\r\n",
     ""},
    {"the prompt, then a tree typed and echoed",
     "threadtree",
     on_terminal,
     "",
     "",
     {{prompt, "AB\n"}},
     prompt + "AB\r\n" + second_label,
     ""},
    {"the prompt, then a tree typed without Enter and ended by Ctrl-D",
     "threadtree",
     on_terminal,
     "",
     "",
     {{prompt, "AB\x04\x04"}},
     prompt + "AB\r\n" + second_label,
     ""},
    {"the prompt, then a tree typed on a terminal that does not echo",
     "threadtree",
     echo_off,
     "",
     "",
     {{prompt, "AB\n"}},
     prompt + "\r\n" + second_label,
     ""},
    {"a line typed, then the counter",
     "series-pretest",
     on_terminal,
     "",
     "",
     {{"", "10 abc\n"}},
     "10 abc\r\n1.9999546\r\n41\r\nseries-pretest: not a number: abc\r\n",
     ""},
    {"the counter, then a word typed and echoed",
     "series-pretest",
     on_terminal,
     "",
     "",
     {{"", "10\n"}, {"41", "abc\n"}},
     "10\r\n1.9999546\r\n41abc\r\nseries-pretest: not a number: abc\r\n",
     ""},
    // The read waits for the tree although the terminal does not make it wait.
    {"the prompt, then a tree typed on a terminal left non-blocking",
     "threadtree",
     left_nonblocking,
     "",
     "",
     {{prompt, "AB\n"}},
     prompt + "AB\r\n" + second_label,
     ""},
    // Typed before the prompt was shown, the tree's echo stands before it on the screen.
    {"the prompt after a tree typed ahead",
     "threadtree",
     after_a_line,
     "",
     "go\nAB\n",
     {},
     "go\r\nAB\r\n" + prompt + "\r\n" + second_label,
     ""},
};

class MessageLineEndToEnd : public ::testing::TestWithParam<message_case> {};

TEST_P(MessageLineEndToEnd, StartsOnALineOfItsOwnOnTheTerminal) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    const message_case& c = GetParam();
    // The other terminal, held open by a program that waits on it.
    pty_child other = pty_start_command({"cat"});
    const char* other_name = ptsname(other.master());
    ASSERT_NE(other_name, nullptr);
    std::vector<std::string> env = {"LC_ALL=C", "INPUT=" + c.input,
                                    "NONBLOCK=" + program_path("leave_nonblocking"),
                                    std::string("OTHER=") + other_name};
    pty_child child = c.shell == on_terminal
                          ? pty_start(c.program, env)
                          : pty_start_command({"sh", "-c", c.shell, program_path(c.program)}, env);
    pty_write(child, c.typed_ahead);
    std::size_t from = 0;
    for (const typing& t : c.typed) {
        ASSERT_TRUE(pty_wait_for(child, t.after, 10, from)) << pty_excerpt(child);
        ASSERT_TRUE(await_sleep(child.pid(), 10)) << pty_excerpt(child);
        from = child.seen.size();
        pty_write(child, t.line);
    }
    int status = pty_finish(child, 10);
    EXPECT_EQ(child.seen, c.screen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    if (!c.other_screen.empty()) {
        EXPECT_TRUE(pty_wait_for(other, c.other_screen, 10)) << pty_excerpt(other);
    }
    EXPECT_EQ(other.seen, c.other_screen);
}

INSTANTIATE_TEST_SUITE_P(Programs, MessageLineEndToEnd, ::testing::ValuesIn(message_cases));

} // namespace
