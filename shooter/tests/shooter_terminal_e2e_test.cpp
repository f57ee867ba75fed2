#include "frames.h"
#include "terminal_checks.h"

#include "checks.h"
#include "process.h"
#include "pty.h"
#include "text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// Signals that dump core would leave a core file behind.
void no_core_files() {
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
}

// The game run through a shell line, with the game's path as $0: for what a shell sets up
// before it starts a program (redirections, ignored signals, the environment).
pty_child pty_start_through_shell(const char* program, const std::string& line) {
    return pty_start_command(
        {"env", "LC_ALL=C", "TERM=xterm", "bash", "-c", line, program_path(program)});
}

class ShooterTerminalEndToEnd : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!native_run())
            GTEST_SKIP() << "needs a pseudo-terminal";
        no_core_files();
    }
};

TEST_P(ShooterTerminalEndToEnd, KeysActAtOnceUnechoedAndCtrlCRestoresTheTerminal) {
    pty_child c = pty_start(GetParam(), game_env);
    const std::string first_frame = first_terminal_frame();
    ASSERT_EQ(await_first_frame(c, 10), first_frame) << "the first frame is the first output";
    expect_game_mode(pty_settings(c));

    std::size_t before = c.seen.size();
    pty_write(c, "d");
    EXPECT_TRUE(pty_wait_for(c, wing_row(16), 10, before)) << "no move without Enter";
    pty_drain(c, 0.1);
    EXPECT_EQ(c.seen.find('d'), std::string::npos) << "the key was echoed";

    pty_write(c, "\x03");
    int status = pty_finish(c, 10);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
    EXPECT_TRUE(ends_with(c.seen, show_cursor)) << "the cursor was left hidden";
}

TEST_P(ShooterTerminalEndToEnd, Utf8TerminalGetsUtf8Texts) {
    pty_child c = pty_start(GetParam(), {"LC_ALL=C.UTF-8", "TERM=xterm"});
    EXPECT_TRUE(pty_wait_for(c,
                             with_crlf("~\n\n你的得分:0\n\n操作说明: ASDW分别操作 "
                                       "左下右上四个的移动\n**空格是发出子弹**\n"),
                             10))
        << pty_excerpt(c);
    signal_process(c.pid(), SIGTERM);
    pty_finish(c, 10);
}

// Where a shell has job control the stop really happens; here the game's process group has no
// shell, so the stop is discarded by the system and the game must simply carry on in game mode.
TEST_P(ShooterTerminalEndToEnd, CtrlZGivesTheTerminalBackAndTheGameResumesInGameMode) {
    pty_child c = pty_start(GetParam(), game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10));
    std::size_t before = c.seen.size();
    pty_write(c, "\x1a");
    ASSERT_TRUE(pty_wait_for(c, show_cursor, 10, before));
    std::size_t shown_at = c.seen.find(show_cursor, before);
    EXPECT_TRUE(pty_wait_for(c, hide_and_home, 10, shown_at)) << "no frame after the stop";
    before = c.seen.size();
    pty_write(c, "a");
    EXPECT_TRUE(pty_wait_for(c, wing_row(14), 10, before));
    expect_game_mode(pty_settings(c));
    signal_process(c.pid(), SIGTERM);
    int status = pty_finish(c, 10);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
}

TEST_P(ShooterTerminalEndToEnd, CtrlSAndCtrlQAreKeysTheGameIgnores) {
    pty_child c = pty_start(GetParam(), game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10));
    expect_game_mode(pty_settings(c));
    for (const char* key : {"\x13", "\x11"}) {
        std::size_t before = c.seen.size();
        pty_write(c, key);
        EXPECT_TRUE(await_frames(c, 3, 5, before)) << "the frames stopped after byte " << +*key;
    }
    std::size_t before = c.seen.size();
    pty_write(c, "d");
    EXPECT_TRUE(pty_wait_for(c, wing_row(16), 5, before)) << "keys no longer act";
    signal_process(c.pid(), SIGTERM);
    int status = pty_finish(c, 5);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
}

// A stop from outside gives the game no chance to give the terminal back; a shell then puts its
// own settings back itself, and continuing must bring game mode back.
TEST_P(ShooterTerminalEndToEnd, ContinuingAfterAStopFromOutsidePutsGameModeBack) {
    pty_child c = pty_start(GetParam(), game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10));
    signal_process(c.pid(), SIGSTOP);
    ASSERT_TRUE(await_stop(c.pid(), 5));
    // With a change the user made meanwhile (stty -echoctl), which is what the game must give
    // back in the end.
    struct termios shell = fresh_terminal_settings();
    shell.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    tcsetattr(c.slave(), TCSANOW, &shell);
    signal_process(c.pid(), SIGCONT);
    EXPECT_TRUE(await_game_mode(c, 5)) << "left in the shell's settings";
    std::size_t before = c.seen.size();
    pty_write(c, "a");
    EXPECT_TRUE(pty_wait_for(c, wing_row(14), 5, before)) << "keys do not act";
    signal_process(c.pid(), SIGTERM);
    int status = pty_finish(c, 5);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    expect_same_settings(pty_settings(c), shell);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShooterTerminalEndToEnd, ::testing::ValuesIn(game_programs));

class ShooterSignalEndToEnd : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(ShooterSignalEndToEnd, EverySignalThatEndsTheGameRestoresTheTerminal) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal and signals";
    no_core_files();
    const auto [program, sig] = GetParam();
    pty_child c = pty_start(program, game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10));
    expect_game_mode(pty_settings(c));
    signal_process(c.pid(), sig);
    int status = pty_finish(c, 10);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), sig) << "the shell must learn what ended the game";
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
    EXPECT_TRUE(ends_with(c.seen, show_cursor)) << "the cursor was left hidden";
}

// Every signal whose default action ends a process and that a process may catch.
std::vector<int> ending_signals() {
    return {SIGINT,    SIGTERM,   SIGHUP,       SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
            SIGUSR2,   SIGVTALRM, SIGPROF,      SIGXCPU, SIGXFSZ, SIGABRT, SIGBUS,
            SIGFPE,    SIGILL,    SIGSEGV,      SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,
            SIGSTKFLT, SIGRTMIN,  SIGRTMIN + 1, SIGRTMAX};
}

INSTANTIATE_TEST_SUITE_P(Signals, ShooterSignalEndToEnd,
                         ::testing::Combine(::testing::ValuesIn(game_programs),
                                            ::testing::ValuesIn(ending_signals())),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param)) + "_" +
                                    signal_name(std::get<1>(row.param));
                         });

// nohup, or a shell starting a background job without job control, ignores some signals for the
// program it starts; the game must not take that decision back.
class ShooterIgnoredSignalEndToEnd : public ::testing::TestWithParam<int> {};

TEST_P(ShooterIgnoredSignalEndToEnd, ASignalIgnoredAtStartStaysIgnored) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal and signals";
    no_core_files();
    const int sig = GetParam();
    pty_child c =
        pty_start_through_shell("shooter", "trap '' " + signal_name(sig) + "; exec \"$0\"");
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10)) << pty_excerpt(c);
    signal_process(c.pid(), sig);
    std::size_t before = c.seen.size();
    EXPECT_TRUE(await_frames(c, 3, 5, before)) << "the ignored signal ended the game";
    expect_game_mode(pty_settings(c));
    const int end = sig == SIGTERM ? SIGINT : SIGTERM;
    signal_process(c.pid(), end);
    int status = pty_finish(c, 5);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == end) << "status " << status;
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
}

INSTANTIATE_TEST_SUITE_P(Signals, ShooterIgnoredSignalEndToEnd,
                         ::testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1),
                         [](const auto& row) { return signal_name(row.param); });

// Output that the terminal does not take (held by flow control, or a reader that has stalled):
// the game blocks in its frame write, or waits there on a terminal that another process left
// non-blocking, and whatever the signals do then must not block too. Output let go again
// carries on with the frames.
struct held_case {
    const char* name;
    std::vector<int> signals; // sent in order; the last one ends the game
    bool nonblocking = false; // the terminal left O_NONBLOCK before the game starts
    bool released = false;    // the output let go before the signals
};

void PrintTo(const held_case& h, std::ostream* os) {
    *os << h.name;
}

class ShooterHeldOutputEndToEnd : public ::testing::TestWithParam<held_case> {};

#ifdef SYS_poll
const long wait_for_room = SYS_poll;
#else
const long wait_for_room = SYS_ppoll; // where poll() is made of it
#endif

TEST_P(ShooterHeldOutputEndToEnd, HeldOutputCannotKeepTheGameFromEnding) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal and signals";
    const held_case& h = GetParam();
    pty_child c =
        h.nonblocking
            ? pty_start_command({"sh", "-c", "\"$1\" 0; exec \"$0\"", program_path("shooter"),
                                 program_path("leave_nonblocking")},
                                game_env)
            : pty_start("shooter", game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10));
    tcflow(c.slave(), TCOOFF);
    // Held in its frame write, or in the wait for room where the terminal is non-blocking.
    ASSERT_TRUE(await_sleep_in(c.pid(), h.nonblocking ? wait_for_room : SYS_write, 10))
        << "the frame write is not held";
    if (h.released) {
        tcflow(c.slave(), TCOON);
        EXPECT_TRUE(await_frames(c, 2, 10, c.seen.size())) << "the frames stopped";
    }
    for (int sig : h.signals) {
        signal_process(c.pid(), sig);
        pty_drain(c, 0.1);
    }
    int status = pty_finish(c, 5);
    tcflow(c.slave(), TCOON);
    const int last = h.signals.back();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << " (-1: did not end)";
    EXPECT_EQ(WTERMSIG(status), last);
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
}

const held_case held_cases[] = {
    {"term", {SIGTERM}},
    {"hangup", {SIGHUP}},
    {"stop_then_term", {SIGTSTP, SIGTERM}},
    {"term_nonblocking", {SIGTERM}, true},
    {"stop_then_term_nonblocking", {SIGTSTP, SIGTERM}, true},
    {"released_nonblocking", {SIGTERM}, true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShooterHeldOutputEndToEnd, ::testing::ValuesIn(held_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Standard output that fails while the keyboard is the terminal: the game must give the terminal
// back and say why it ends.
struct failing_output_case {
    const char* name;
    const char* shell_line; // runs the game, "$0"
    int exit_code;          // -1: ends by `sig`
    int sig;
    const char* reason; // the system's words for the failed write, in the error line
};

void PrintTo(const failing_output_case& f, std::ostream* os) {
    *os << f.name;
}

class ShooterFailingOutputEndToEnd
    : public ::testing::TestWithParam<std::tuple<const char*, failing_output_case>> {};

TEST_P(ShooterFailingOutputEndToEnd, TheGameGivesTheTerminalBackAndSaysWhy) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    const auto& [program, f] = GetParam();
    pty_child c = pty_start_through_shell(program, f.shell_line);
    int status = pty_finish(c, 5);
    ASSERT_NE(status, -1) << "the game did not end; seen: " << pty_excerpt(c);
    if (f.exit_code >= 0) {
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), f.exit_code);
        EXPECT_EQ(c.seen,
                  std::string(program) + ": write error on standard output: " + f.reason + "\r\n");
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), f.sig);
        EXPECT_EQ(c.seen, "");
    }
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
}

const failing_output_case failing_output_cases[] = {
    {"full_disk", "exec \"$0\" >/dev/full", 1, 0, "No space left on device"},
    {"closed_pipe_with_sigpipe_ignored", "trap '' PIPE; exec \"$0\" > >(exit 0)", 1, 0,
     "Broken pipe"},
    {"closed_descriptor", "exec \"$0\" >&-", 1, 0, "Bad file descriptor"},
    {"closed_pipe", "exec \"$0\" > >(exit 0)", -1, SIGPIPE, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShooterFailingOutputEndToEnd,
                         ::testing::Combine(::testing::ValuesIn(game_programs),
                                            ::testing::ValuesIn(failing_output_cases)),
                         program_and_case_name());

// An allocation that fails in game mode (the third, after standard output's two: the first
// frame's text) ends the game with its line once the terminal is given back, as the user's own
// settings show it: without ONLCR here, which game mode would have turned on.
class ShooterFailingAllocationEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ShooterFailingAllocationEndToEnd, TheTerminalComesBackBeforeTheLine) {
    if (!allocations_can_fail())
        GTEST_SKIP() << "needs the native build without sanitizers";
    struct termios user = fresh_terminal_settings();
    user.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    const struct termios before = applied_settings(user);
    std::vector<std::string> env = game_env;
    for (const std::string& e : failing_allocation_env(3))
        env.push_back(e);
    pty_child c = pty_start_command(program_command(GetParam()), env, user);
    int status = pty_finish(c, 10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "; seen: " << pty_excerpt(c);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(c.seen, show_cursor + std::string(GetParam()) + ": memory exhausted\n");
    expect_same_settings(pty_settings(c), before);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShooterFailingAllocationEndToEnd,
                         ::testing::ValuesIn(game_programs));

// A terminal that cannot place the cursor gets what a pipe gets, frame after frame; the keys
// still act without Enter.
struct plain_terminal_case {
    const char* name;
    std::vector<std::string> env_args; // for env(1), after it has removed TERM
};

void PrintTo(const plain_terminal_case& p, std::ostream* os) {
    *os << p.name;
}

class ShooterPlainTerminalEndToEnd
    : public ::testing::TestWithParam<std::tuple<const char*, plain_terminal_case>> {};

TEST_P(ShooterPlainTerminalEndToEnd, FramesFollowOneAnotherWithoutControlBytes) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    const auto& [program, p] = GetParam();
    std::vector<std::string> argv = {"env", "-u", "TERM", "LC_ALL=C"};
    argv.insert(argv.end(), p.env_args.begin(), p.env_args.end());
    argv.push_back(program_path(program));
    pty_child c = pty_start_command(argv);
    const std::string two_frames =
        with_crlf(frame_of({10, 15, 2, 14, 0, 0, 0}) + frame_of({10, 15, 3, 14, 0, 0, 0}));
    ASSERT_TRUE(pty_wait_for(c, two_frames, 10)) << pty_excerpt(c);
    EXPECT_EQ(c.seen.find(two_frames), 0u);
    expect_game_mode(pty_settings(c));
    std::size_t before = c.seen.size();
    pty_write(c, "d");
    EXPECT_TRUE(pty_wait_for(c, wing_row(16), 5, before)) << "no move without Enter";
    pty_write(c, "\x03");
    int status = pty_finish(c, 5);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
    EXPECT_EQ(c.seen.find('\x1b'), std::string::npos) << "control bytes on a plain terminal";
    EXPECT_EQ(c.seen.find('d'), std::string::npos) << "the key was echoed";
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
}

const plain_terminal_case plain_terminal_cases[] = {
    {"dumb", {"TERM=dumb"}},
    {"empty", {"TERM="}},
    {"unset", {}},
};

INSTANTIATE_TEST_SUITE_P(Terms, ShooterPlainTerminalEndToEnd,
                         ::testing::Combine(::testing::ValuesIn(game_programs),
                                            ::testing::ValuesIn(plain_terminal_cases)),
                         program_and_case_name());

// A terminal is not always as fresh as the one a test opens: the user's stty, or a program that
// ended badly, may have changed it. Game mode shows line ends as line ends, lets Ctrl-C interrupt
// and takes a key without Enter whatever the game starts from, and the settings it found come
// back, exactly.
struct settings_case {
    const char* name;
    void (*change)(struct termios& t); // made to a fresh terminal's settings
};

void PrintTo(const settings_case& s, std::ostream* os) {
    *os << s.name;
}

class ShooterSettingsEndToEnd
    : public ::testing::TestWithParam<std::tuple<const char*, settings_case>> {};

TEST_P(ShooterSettingsEndToEnd, GameModeHoldsAndTheSettingsItFoundComeBack) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    no_core_files();
    const auto& [program, s] = GetParam();
    struct termios user = fresh_terminal_settings();
    s.change(user);
    const struct termios before = applied_settings(user);
    pty_child c = pty_start_command(program_command(program), game_env, user);
    const std::string first_frame = first_terminal_frame();
    ASSERT_EQ(await_first_frame(c, 10), first_frame) << "the first frame is the first output";
    expect_game_mode(pty_settings(c));
    std::size_t after_first = c.seen.size();
    pty_write(c, "d");
    EXPECT_TRUE(pty_wait_for(c, wing_row(16), 10, after_first)) << "no move without Enter";
    pty_write(c, "\x03");
    int status = pty_finish(c, 10);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << " (-1: Ctrl-C did not end it)";
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    expect_same_settings(pty_settings(c), before);
    EXPECT_TRUE(ends_with(c.seen, show_cursor)) << "the cursor was left hidden";
}

const settings_case settings_cases[] = {
    {"no_onlcr", [](struct termios& t) { t.c_oflag &= ~static_cast<tcflag_t>(ONLCR); }},
    {"no_opost", [](struct termios& t) { t.c_oflag &= ~static_cast<tcflag_t>(OPOST); }},
    {"no_isig", [](struct termios& t) { t.c_lflag &= ~static_cast<tcflag_t>(ISIG); }},
    {"ixoff", [](struct termios& t) { t.c_iflag |= IXOFF; }},
    {"all_of_them",
     [](struct termios& t) {
         t.c_iflag |= IXOFF;
         t.c_oflag &= ~static_cast<tcflag_t>(OPOST | ONLCR);
         t.c_lflag &= ~static_cast<tcflag_t>(ISIG);
     }},
    // What a program that ended without restoring the terminal leaves.
    {"raw_left_behind",
     [](struct termios& t) {
         t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
         t.c_cc[VMIN] = 0;
     }},
    // Without ICANON a read would wait for five bytes, and so would the game's key.
    {"five_bytes_a_read", [](struct termios& t) { t.c_cc[VMIN] = 5; }},
};

INSTANTIATE_TEST_SUITE_P(Settings, ShooterSettingsEndToEnd,
                         ::testing::Combine(::testing::ValuesIn(game_programs),
                                            ::testing::ValuesIn(settings_cases)),
                         program_and_case_name());

// A locale can be named and not installed (LANG=en_GB.UTF-8 where it was never generated); the
// terminal is still the one the name says, and the texts come in its encoding. The first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty names it.
struct locale_case {
    const char* name;
    std::vector<std::string> env;
    bool utf8;
};

void PrintTo(const locale_case& l, std::ostream* os) {
    *os << l.name;
}

class ShooterLocaleEndToEnd : public ::testing::TestWithParam<locale_case> {};

TEST_P(ShooterLocaleEndToEnd, TheTextsComeInTheEncodingTheLocaleNames) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    const locale_case& l = GetParam();
    std::vector<std::string> env = {"TERM=xterm", "LC_ALL=", "LC_CTYPE=", "LANG="};
    env.insert(env.end(), l.env.begin(), l.env.end());
    pty_child c = pty_start("shooter", env);
    const std::string first_frame = first_terminal_frame(l.utf8);
    EXPECT_EQ(await_first_frame(c, 10), first_frame);
    signal_process(c.pid(), SIGTERM);
    pty_finish(c, 10);
}

// clang-format off
const locale_case locale_cases[] = {
    {"lang_utf8",                 {"LANG=en_GB.UTF-8"},                         true},
    {"lang_utf8_lower_case",      {"LANG=en_GB.utf8"},                          true},
    {"lang_utf8_with_modifier",   {"LANG=de_DE.UTF-8@euro"},                    true},
    {"lc_ctype_over_lang",        {"LC_CTYPE=en_GB.UTF-8", "LANG=C"},           true},
    {"lc_all_over_the_rest",      {"LC_ALL=en_GB.UTF-8", "LC_CTYPE=C"},         true},
    {"lc_ctype_names_another",    {"LC_CTYPE=en_GB.ISO-8859-1", "LANG=en_GB.UTF-8"}, false},
    {"lang_without_codeset",      {"LANG=en_GB"},                               false},
    // The first name set decides, though it names no codeset: en_GB is ISO-8859-1.
    {"lc_ctype_without_codeset",  {"LC_CTYPE=en_GB", "LANG=en_GB.UTF-8"},       false},
    {"lang_latin1",               {"LANG=en_GB.ISO-8859-1"},                    false},
    {"nothing_set",               {},                                           false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Locales, ShooterLocaleEndToEnd, ::testing::ValuesIn(locale_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A change of the terminal's size: where the frames place the cursor, the next frame starts on a
// cleared screen, once; nothing else ever clears it, and frames that go to a pipe or to a terminal
// that cannot place the cursor stay as they were, byte for byte.
struct resize_case {
    const char* name;
    std::vector<std::string> command; // after env(1) and its settings; "GAME" is the game
    bool clears;
};

void PrintTo(const resize_case& r, std::ostream* os) {
    *os << r.name;
}

class ShooterResizeEndToEnd : public ::testing::TestWithParam<resize_case> {};

std::size_t count_of(const std::string& s, const std::string& part, std::size_t from) {
    std::size_t n = 0;
    for (std::size_t at = s.find(part, from); at != std::string::npos; at = s.find(part, at + 1))
        ++n;
    return n;
}

TEST_P(ShooterResizeEndToEnd, TheNextFrameClearsTheScreenOnce) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    const resize_case& r = GetParam();
    std::vector<std::string> argv = {"env", "LC_ALL=C"};
    for (const std::string& word : r.command)
        argv.push_back(word == "GAME" ? program_path("shooter") : word);
    pty_child c = pty_start_command(argv);
    const std::string score = "\xc4\xe3\xb5\xc4\xb5\xc3\xb7\xd6:";
    const std::string clear_then_home = "\x1b[?25l\x1b[2J\x1b[1;1H";
    ASSERT_TRUE(pty_wait_for(c, score, 10)) << pty_excerpt(c);
    ASSERT_TRUE(pty_wait_for(c, score, 10, c.seen.find(score) + 1)) << pty_excerpt(c);
    EXPECT_EQ(c.seen.find("\x1b[2J"), std::string::npos) << "cleared with no change of size";
    for (const auto& [rows, columns] : {std::pair{30, 35}, std::pair{30, 80}}) {
        std::size_t before = c.seen.size();
        pty_resize(c, rows, columns);
        if (r.clears) {
            ASSERT_TRUE(pty_wait_for(c, clear_then_home, 10, before)) << pty_excerpt(c);
        }
        // Frames enough to see that the clearing is not repeated.
        std::size_t from = c.seen.size();
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(pty_wait_for(c, score, 10, from)) << pty_excerpt(c);
            from = c.seen.find(score, from) + 1;
        }
        EXPECT_EQ(count_of(c.seen, "\x1b[2J", before), r.clears ? 1u : 0u)
            << "after the change to " << columns << " columns";
    }
    // There and back within one frame: the size is as before, but the terminal has rewrapped
    // twice, and only the signal tells. It is sent by hand, with no change of size at all, so
    // that no frame can begin between the two changes however busy the machine.
    std::size_t before = c.seen.size();
    signal_group(c.pid(), SIGWINCH);
    if (r.clears) {
        ASSERT_TRUE(pty_wait_for(c, clear_then_home, 10, before)) << pty_excerpt(c);
    }
    std::size_t from = c.seen.size();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(pty_wait_for(c, score, 10, from)) << pty_excerpt(c);
        from = c.seen.find(score, from) + 1;
    }
    EXPECT_EQ(count_of(c.seen, "\x1b[2J", before), r.clears ? 1u : 0u);
    if (!r.clears) {
        EXPECT_EQ(c.seen.find('\x1b'), std::string::npos) << "control bytes where none belong";
    }
    signal_process(c.pid(), SIGTERM);
    pty_finish(c, 10);
}

const resize_case resize_cases[] = {
    {"terminal", {"TERM=xterm", "GAME"}, true},
    {"terminal_that_cannot_place_the_cursor", {"TERM=dumb", "GAME"}, false},
    {"pipe", {"TERM=xterm", "bash", "-c", "exec \"$0\" | cat", "GAME"}, false},
};

INSTANTIATE_TEST_SUITE_P(Outputs, ShooterResizeEndToEnd, ::testing::ValuesIn(resize_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The frames sent to a terminal that is not the game's own, as `shooter > /dev/pts/N` sends them
// to another window while the keys come from this one. A change of that terminal's size signals
// the job in front there, never the game, which finds it by the size itself: here a change of
// the width alone.
TEST(ShooterOtherTerminalResizeEndToEnd, TheChangeIsFoundByTheSizeItself) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    pty_child screen = pty_start_command({"sleep", "60"});
    const char* screen_path = ptsname(screen.master());
    ASSERT_NE(screen_path, nullptr);
    pty_child c =
        pty_start_command({"env", "LC_ALL=C", "TERM=xterm", "bash", "-c",
                           "exec \"$0\" >" + std::string(screen_path), program_path("shooter")});
    const std::string score = "\xc4\xe3\xb5\xc4\xb5\xc3\xb7\xd6:";
    ASSERT_TRUE(pty_wait_for(screen, score, 10)) << pty_excerpt(c);
    ASSERT_TRUE(pty_wait_for(screen, score, 10, screen.seen.find(score) + 1)) << pty_excerpt(c);
    EXPECT_EQ(screen.seen.find("\x1b[2J"), std::string::npos) << "cleared with no change of size";
    std::size_t before = screen.seen.size();
    pty_resize(screen, 30, 35);
    ASSERT_TRUE(pty_wait_for(screen, "\x1b[?25l\x1b[2J\x1b[1;1H", 10, before))
        << pty_excerpt(screen);
    std::size_t from = screen.seen.size();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(pty_wait_for(screen, score, 10, from)) << pty_excerpt(screen);
        from = screen.seen.find(score, from) + 1;
    }
    EXPECT_EQ(count_of(screen.seen, "\x1b[2J", before), 1u);
    signal_process(c.pid(), SIGTERM);
    pty_finish(c, 10);
}

} // namespace
