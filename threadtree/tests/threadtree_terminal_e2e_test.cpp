#include "prompt.h"

#include "process.h"
#include "pty.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/wait.h>

namespace {

// On a terminal the word comes in the line the user typed, and the rest of that line goes with
// it: it must not reach the shell as a command once the program has ended.
TEST(ThreadtreeTerminalEndToEnd, TheRestOfTheTypedLineNeverReachesTheShell) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell on a pseudo-terminal";
    const std::string shell_prompt = "tree> ";
    pty_child shell = pty_start_shell(shell_prompt, {"LC_ALL=C", "TERM=dumb"});
    ASSERT_TRUE(pty_wait_for(shell, shell_prompt, 10)) << pty_excerpt(shell);
    pty_write(shell, program_path("threadtree") + "\n");
    ASSERT_TRUE(pty_wait_for(shell, prompt_gbk, 10)) << pty_excerpt(shell);
    std::size_t typed = shell.seen.size();
    pty_write(shell, "A(B,C) echo LEAKED$((6*7))\n");
    ASSERT_TRUE(pty_wait_for(shell, "BAC", 10, typed)) << pty_excerpt(shell);
    // The shell takes its next command only after anything left over from the line.
    std::size_t after = shell.seen.size();
    pty_write(shell, "echo DONE$((6*7))\n");
    ASSERT_TRUE(pty_wait_for(shell, "DONE42", 10, after)) << pty_excerpt(shell);
    EXPECT_EQ(shell.seen.find("LEAKED42"), std::string::npos) << pty_excerpt(shell);
    pty_write(shell, "exit\n");
    pty_finish(shell, 10);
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
