/*
 * Runs the real game programs on a pseudo-terminal and checks what a player's terminal would go
 * through: the first frame, keys acting at once, Ctrl-Z, and the end by a signal. Each test starts
 * a child, waits for bytes in c.seen, sends keys or signals, and closes the terminal last, because
 * the settings left behind are read after the child has ended. Those settings are compared with
 * the ones of a newly opened pseudo-terminal.
 */
#include "frames.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char hide_and_home[] = "\x1b[?25l\x1b[1;1H";
const char show_cursor[] = "\x1b[?25h";

// What a terminal says before anyone has changed it: the state the game must leave behind.
struct termios fresh_terminal_settings() {
    struct termios t {};
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process
    // itself.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    grantpt(master);
    // The slave side can be opened only after the master has been unlocked.
    unlockpt(master);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    tcgetattr(slave, &t);
    close(slave);
    close(master);
    return t;
}

void expect_same_settings(const struct termios& a, const struct termios& b) {
    EXPECT_EQ(a.c_iflag, b.c_iflag);
    EXPECT_EQ(a.c_oflag, b.c_oflag);
    EXPECT_EQ(a.c_cflag, b.c_cflag);
    EXPECT_EQ(a.c_lflag, b.c_lflag);
    // The control characters are an array, so they are compared as bytes, all of them at once.
    EXPECT_EQ(std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc), 0);
}

void expect_game_mode(const struct termios& t) {
    EXPECT_EQ(t.c_lflag & ICANON, 0u) << "keys must arrive without Enter";
    EXPECT_EQ(t.c_lflag & ECHO, 0u) << "keys must not be echoed";
    EXPECT_NE(t.c_lflag & ISIG, 0u) << "Ctrl-C must still interrupt";
    EXPECT_NE(t.c_oflag & OPOST, 0u) << "line ends must still be shown as line ends";
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string wing_row(int column) {
    field f = empty_field();
    plane_at(f, 10, column);
    return f[9];
}

// The parameter is the name of the program to run, so every test of this fixture runs once for
// each build.
class ShooterTerminalEndToEnd : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (!native_run())
            GTEST_SKIP() << "needs a pseudo-terminal";
        // SIGQUIT would leave a core file behind.
        struct rlimit no_core = {0, 0};
        // A child inherits its limits, so this has to come before the test starts the game.
        setrlimit(RLIMIT_CORE, &no_core);
    }
};

TEST_P(ShooterTerminalEndToEnd, KeysActAtOnceUnechoedAndCtrlCRestoresTheTerminal) {
    pty_child c = pty_start(GetParam(), {"LC_ALL=C"});
    field first = empty_field();
    plane_at(first, 10, 15);
    enemy_at(first, 2, 14);
    // The terminal turns each line feed into CR LF on output, so the expected frame needs the same
    // line ends.
    const std::string first_frame = hide_and_home + with_crlf(frame_text(first, 0));
    ASSERT_TRUE(pty_wait_for(c, first_frame, 10)) << "seen: " << c.seen;
    EXPECT_EQ(c.seen.find(first_frame), 0u) << "the first frame is the first output";
    expect_game_mode(pty_settings(c));

    // Noted before the key is sent, so that only frames drawn after it can satisfy the wait.
    std::size_t before = c.seen.size();
    pty_write(c, "d");
    // The plane starts in column 15 and 'd' adds one, which puts the wings' centre in column 16.
    EXPECT_TRUE(pty_wait_for(c, wing_row(16), 10, before)) << "no move without Enter";
    // Gives a late echo a moment to arrive before the output is searched.
    pty_drain(c, 0.1);
    // Searches everything shown since the start, which works only as long as no frame contains a
    // 'd' of its own.
    EXPECT_EQ(c.seen.find('d'), std::string::npos) << "the key was echoed";

    // The byte of Ctrl-C: with ISIG on, the terminal turns it into SIGINT instead of handing it to
    // the game as a key.
    pty_write(c, "\x03");
    int status = pty_finish(c, 10);
    // The game must die of the signal itself; an exit with some status of its own would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
    EXPECT_TRUE(ends_with(c.seen, show_cursor)) << "the cursor was left hidden";
    pty_close(c);
}

TEST_P(ShooterTerminalEndToEnd, Utf8TerminalGetsUtf8Texts) {
    pty_child c = pty_start(GetParam(), {"LC_ALL=C.UTF-8"});
    EXPECT_TRUE(pty_wait_for(c,
                             with_crlf("~\n\n你的得分:0\n\n操作说明: ASDW分别操作 "
                                       "左下右上四个的移动\n**空格是发出子弹**\n"),
                             10))
        << "seen: " << c.seen;
    kill(c.pid, SIGTERM);
    pty_finish(c, 10);
    pty_close(c);
}

// Where a shell has job control the stop really happens; here the game's process group has no
// shell, so the stop is discarded by the system and the game must simply carry on in game mode.
TEST_P(ShooterTerminalEndToEnd, CtrlZGivesTheTerminalBackAndTheGameResumesInGameMode) {
    pty_child c = pty_start(GetParam(), {"LC_ALL=C"});
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10));
    std::size_t before = c.seen.size();
    // The byte of Ctrl-Z, for which the terminal sends SIGTSTP.
    pty_write(c, "\x1a");
    ASSERT_TRUE(pty_wait_for(c, show_cursor, 10, before));
    std::size_t shown_at = c.seen.find(show_cursor, before);
    // Searching from where the cursor was shown rules out frames drawn between the key and the
    // stop.
    EXPECT_TRUE(pty_wait_for(c, hide_and_home, 10, shown_at)) << "no frame after the stop";
    before = c.seen.size();
    // One step left of column 15 is 14: the move shows that keys still arrive without Enter after
    // the stop.
    pty_write(c, "a");
    EXPECT_TRUE(pty_wait_for(c, wing_row(14), 10, before));
    expect_game_mode(pty_settings(c));
    kill(c.pid, SIGTERM);
    int status = pty_finish(c, 10);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
    pty_close(c);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShooterTerminalEndToEnd,
                         ::testing::Values("shooter", "shooter2"));

class ShooterSignalEndToEnd : public ::testing::TestWithParam<int> {};

// The signal comes from kill rather than a key, so signals that no key sends are covered too. The
// wait for a first frame makes sure that the game has changed the terminal before it is ended.
TEST_P(ShooterSignalEndToEnd, EverySignalThatEndsTheGameRestoresTheTerminal) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal and signals";
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const int sig = GetParam();
    pty_child c = pty_start("shooter", {"LC_ALL=C"});
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10));
    expect_game_mode(pty_settings(c));
    kill(c.pid, sig);
    int status = pty_finish(c, 10);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), sig) << "the shell must learn what ended the game";
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
    EXPECT_TRUE(ends_with(c.seen, show_cursor));
    pty_close(c);
}

// Names each case after its signal, such as INT or TERM, instead of by its index.
INSTANTIATE_TEST_SUITE_P(Signals, ShooterSignalEndToEnd,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE),
                         [](const auto& row) { return std::string(sigabbrev_np(row.param)); });

} // namespace
