#include "terminal_checks.h"

#include "checks.h"
#include "fdio.h"
#include "process.h"
#include "pty.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// The game as a job of an interactive shell with job control, on a pseudo-terminal: the stops,
// `fg`, `bg` and `kill %1` a user meets only there. The shell edits its command line, so at its
// prompt the terminal's settings are its own, not the ones it starts a job with: a game that
// changed them from the background would show.

const char prompt[] = "jobs> ";

struct shell {
    pty_child c = pty_start_shell(prompt, {"LC_ALL=C", "TERM=xterm"});
    pid_t game = -1;
    pid_t last = -1; // the last process of the game's job, where it is a pipeline

    shell() = default;
    shell(const shell&) = delete;
    shell& operator=(const shell&) = delete;
    // The game is a job of the shell, not a child of the test: on every way out it is ended
    // here, and the shell with its terminal then goes with `c`.
    ~shell() {
        if (game > 0)
            signal_process(game, SIGKILL);
    }
};

bool await_prompt(shell& s, std::size_t from) {
    return pty_wait_for(s.c, prompt, 10, from);
}

// A command the shell runs to its end, then shows its prompt again.
bool run(shell& s, const std::string& line) {
    std::size_t before = s.c.seen.size();
    pty_write(s.c, line + "\n");
    return pty_wait_for(s.c, line, 10, before) &&
           await_prompt(s, s.c.seen.find(line, before) + line.size());
}

// Whether the shell has said `word` about its jobs since position `from`. Bash tells of an end
// only once it has collected the status, and it misses a SIGCHLD that comes while it writes a
// notice on its jobs (`kill %1` on a stopped job meets that now and then): so each look also runs
// a program, and bash's wait for it collects every child that has ended. The word comes before
// the shell takes its own settings back: they are its own again at the prompt after it.
bool shell_reports(shell& s, const std::string& word, std::size_t from) {
    for (int tries = 0;; ++tries) {
        std::size_t at = s.c.seen.find(word, from);
        if (at != std::string::npos)
            return await_prompt(s, at + word.size());
        if (tries == 10 || !run(s, "env true; jobs"))
            return false;
    }
}

// The number the shell printed after "NAME:", or -1. The echo of the typed command shows the
// expression there instead of a number.
long printed(shell& s, const std::string& name, std::size_t from) {
    const std::string marker = name + ":";
    for (;;) {
        if (!pty_wait_for(s.c, marker, 10, from))
            return -1;
        std::size_t at = s.c.seen.find(marker, from) + marker.size();
        if (!pty_wait_for(s.c, "\r", 10, at))
            return -1;
        if (std::isdigit(static_cast<unsigned char>(s.c.seen[at])))
            return std::stol(s.c.seen.substr(at));
        from = at;
    }
}

// The shell counts a job as stopped once all of its processes are and it has collected their
// status; only then do fg and kill %1 continue it. Until then fg leaves the game stopped and
// takes the terminal back. A stop behind the shell is told since position `from`.
bool await_job_stop(shell& s, double timeout_seconds, std::size_t from) {
    return await_stop(s.game, timeout_seconds) &&
           (s.last <= 0 || await_stop(s.last, timeout_seconds)) &&
           shell_reports(s, "Stopped", from);
}

// The game started at the shell's prompt, in front, once two frames are drawn; s.game is it.
::testing::AssertionResult start_in_front(shell& s) {
    if (!await_prompt(s, 0))
        return ::testing::AssertionFailure() << "no shell prompt; seen: " << pty_excerpt(s.c);
    std::size_t before = s.c.seen.size();
    pty_write(s.c, program_path("shooter") + "\n");
    if (!await_frames(s.c, 2, 10, before))
        return ::testing::AssertionFailure() << pty_excerpt(s.c);
    s.game = pty_foreground(s.c);
    if (s.game <= 0)
        return ::testing::AssertionFailure() << "no job in front: " << s.game;
    return ::testing::AssertionSuccess();
}

// Whether the game drew anything after position `from`, a frame or the cursor shown. A game
// that stopped, or sleeps between its frames, has written all it wrote; it has reached the
// terminal before the echo of a line typed after that, and so before the shell's answer to it.
bool drew_since(shell& s, std::size_t from) {
    EXPECT_TRUE(run(s, "echo behind")) << pty_excerpt(s.c);
    return s.c.seen.find("\x1b[?25l", from) != std::string::npos ||
           s.c.seen.find(show_cursor, from) != std::string::npos;
}

// Whether what the game drew after position `from` starts on a cleared screen: with its first
// drawing, or with the next where a frame was under way when the game stopped, since it finishes
// that one first.
bool starts_cleared(const std::string& seen, std::size_t from) {
    const std::string hide = "\x1b[?25l";
    std::size_t first = seen.find(hide, from);
    std::size_t at = seen.find(hide + "\x1b[2J\x1b[1;1H", from);
    return at != std::string::npos && (at == first || at == seen.find(hide, first + 1));
}

// Back in front, the game starts on a cleared screen, and clears it only that once.
void expect_cleared_once(shell& s, std::size_t from) {
    ASSERT_TRUE(await_frames(s.c, 4, 10, from)) << pty_excerpt(s.c);
    EXPECT_TRUE(starts_cleared(s.c.seen, from))
        << "the first frames back in front: " << s.c.seen.substr(from, 200);
    std::size_t at = s.c.seen.find("\x1b[2J", from);
    if (at != std::string::npos) {
        EXPECT_EQ(s.c.seen.find("\x1b[2J", at + 1), std::string::npos) << "cleared more than once";
    }
}

// Or never hidden at all: by a game that drew nothing on the terminal.
bool cursor_shown_after_last_frame(const std::string& seen) {
    std::size_t hidden = seen.rfind("\x1b[?25l");
    std::size_t shown = seen.rfind(show_cursor);
    return hidden == std::string::npos || (shown != std::string::npos && shown > hidden);
}

enum class then {
    nothing,
    fg,
    fg_then_stop_again, // the same way as the first time
    bg,
    bg_twice, // stopped again behind the shell, and continued there again
    bg_then_fg,
    shell_reads, // the shell, busy with a command, has keys waiting for it
};
enum class ended_by {
    kill_job, // `kill %1` at the shell's prompt
    outside,  // SIGTERM to the job from another terminal (and SIGCONT, if it is stopped)
};

struct job_case {
    const char* name;
    const char* before;     // run at the prompt first: `stty tostop`, `trap '' TTOU`; or nullptr
    const char* background; // how it is started behind the shell (" &"), or nullptr
    bool stops;             // behind the shell (started there, or after bg) it stops, else it
                            // plays on there
    const char* key;        // pressed to stop the game, or nullptr
    int stop_signal;        // sent from outside to stop it, or 0
    then next;
    ended_by end;
};

void PrintTo(const job_case& j, std::ostream* os) {
    *os << j.name;
}

class ShooterJobControlEndToEnd : public ::testing::TestWithParam<job_case> {};

TEST_P(ShooterJobControlEndToEnd, TheGameStopsResumesAndEndsAsAJob) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell with job control";
    const job_case& j = GetParam();
    shell s;
    ASSERT_TRUE(await_prompt(s, 0)) << "no shell prompt; seen: " << pty_excerpt(s.c);
    if (j.before != nullptr) {
        ASSERT_TRUE(run(s, j.before));
    }
    const struct termios shell_settings = pty_settings(s.c);

    std::size_t before = s.c.seen.size();
    if (j.background != nullptr) {
        // The job's process group is the game's: it is the first of a pipeline.
        pty_write(s.c,
                  program_path("shooter") + j.background + " echo pid:$(jobs -p %+) last:$!\n");
        s.game = printed(s, "pid", before);
        s.last = printed(s, "last", before);
        ASSERT_GT(s.game, 0) << pty_excerpt(s.c);
        // The shell takes its own settings back only once it reads again, at its prompt; the
        // game's frames may well come first.
        ASSERT_TRUE(await_prompt(s, s.c.seen.find("last:" + std::to_string(s.last), before)))
            << pty_excerpt(s.c);
        if (j.stops) {
            ASSERT_TRUE(await_job_stop(s, 5, before)) << "the game did not stop in the background";
            EXPECT_FALSE(drew_since(s, before)) << "the game drew from the background";
        } else {
            ASSERT_TRUE(await_sleep(s.game, 5)) << "the game is not between its frames";
            EXPECT_FALSE(drew_since(s, before)) << "the game drew from the background";
            // A read from behind would have stopped it (SIGTTIN).
            EXPECT_NE(process_state(s.game), 'T') << "the game went for the shell's keys";
        }
        expect_same_settings(pty_settings(s.c), shell_settings);
    } else {
        pty_write(s.c, program_path("shooter") + "\n");
        ASSERT_TRUE(await_frames(s.c, 1, 10, before)) << pty_excerpt(s.c);
        s.game = pty_foreground(s.c);
        ASSERT_GT(s.game, 0);
        ASSERT_NE(s.game, s.c.pid()) << "the game is not the foreground job";
        expect_game_mode(pty_settings(s.c));
    }

    // The terminal comes back at every stop, not only at the first.
    auto stop = [&] {
        before = s.c.seen.size();
        if (j.key != nullptr)
            pty_write(s.c, j.key);
        else
            signal_process(s.game, j.stop_signal);
        ASSERT_TRUE(await_stop(s.game, 5)) << "the game did not stop";
        ASSERT_TRUE(await_prompt(s, before)) << "the shell did not take the terminal back";
        expect_same_settings(pty_settings(s.c), shell_settings);
        // Only a stop that the game can catch shows the cursor first: Ctrl-Z, or SIGTSTP.
        if (j.key != nullptr || j.stop_signal == SIGTSTP) {
            EXPECT_TRUE(cursor_shown_after_last_frame(s.c.seen))
                << "stopped with the cursor hidden";
        }
    };
    if (j.key != nullptr || j.stop_signal != 0)
        stop();
    if (::testing::Test::HasFatalFailure())
        return;

    bool in_foreground = false;
    switch (j.next) {
    case then::nothing:
        break;
    case then::shell_reads:
        // A command that reads, and a line typed for it with the command: every key is the
        // shell's, none the game's.
        before = s.c.seen.size();
        pty_write(s.c, "read -r a b; echo typed:$((a * b))\n6 7\n");
        EXPECT_EQ(printed(s, "typed", before), 42) << "the shell lost its keys";
        ASSERT_TRUE(await_prompt(s, s.c.seen.find("typed:42", before)));
        break;
    case then::bg_then_fg:
        before = s.c.seen.size();
        ASSERT_TRUE(run(s, "bg"));
        // bg has continued the game before the shell's prompt: a stop now is a new one. Where
        // it cannot stop, it plays on unseen, and fg, which sends no SIGCONT to a job that runs,
        // finds it running.
        if (j.stops) {
            EXPECT_TRUE(await_job_stop(s, 5, before)) << "the game did not stop behind the shell";
        } else {
            ASSERT_TRUE(await_sleep(s.game, 5)) << "the game is not between its frames";
        }
        EXPECT_FALSE(drew_since(s, before)) << "the game drew after bg";
        [[fallthrough]];
    case then::fg:
    case then::fg_then_stop_again:
        before = s.c.seen.size();
        pty_write(s.c, "fg\n");
        EXPECT_TRUE(await_game_mode(s.c, 5)) << "continued without game mode";
        expect_cleared_once(s, before);
        before = s.c.seen.size();
        pty_write(s.c, "a");
        EXPECT_TRUE(pty_wait_for(s.c, wing_row(14), 5, before)) << "keys do not act after fg";
        in_foreground = true;
        if (j.next == then::fg_then_stop_again) {
            stop();
            if (::testing::Test::HasFatalFailure())
                return;
            in_foreground = false;
        }
        break;
    case then::bg:
    case then::bg_twice:
        for (int time = 0; time < (j.next == then::bg_twice ? 2 : 1); ++time) {
            before = s.c.seen.size();
            ASSERT_TRUE(run(s, "bg"));
            ASSERT_TRUE(await_job_stop(s, 5, before)) << "the game did not stop behind the shell";
            EXPECT_FALSE(drew_since(s, before)) << "the game drew after bg";
        }
        expect_same_settings(pty_settings(s.c), shell_settings);
        break;
    }

    before = s.c.seen.size();
    if (j.end == ended_by::kill_job) {
        pty_write(s.c, "kill %1\n");
    } else {
        signal_group(s.game, SIGTERM);
        if (process_state(s.game) == 'T')
            signal_group(s.game, SIGCONT);
    }
    EXPECT_TRUE(await_end(s.game, 5)) << "the game did not end, state " << process_state(s.game);
    // Where the shell sat at its prompt all along, its settings are checked before it has had
    // a reason to set them again.
    if (in_foreground || j.end == ended_by::kill_job) {
        EXPECT_TRUE(await_prompt(s, before)) << "the shell did not take the terminal back";
    }
    expect_same_settings(pty_settings(s.c), shell_settings);
    EXPECT_TRUE(shell_reports(s, "Terminated", before))
        << "the shell did not see the game end by SIGTERM: " << s.c.seen.substr(before);
    expect_same_settings(pty_settings(s.c), shell_settings);
    EXPECT_TRUE(cursor_shown_after_last_frame(s.c.seen)) << "the cursor was left hidden";
}

// clang-format off
// The other end of a pipeline runs on, reading until the game ends; the game itself has neither
// keyboard nor screen on the terminal.
const char pipeline[] = " 4>&1 >/dev/tty | cat >/dev/null &";
const char no_terminal[] = " </dev/null >/dev/null &";
const job_case job_cases[] = {
    {"ctrl_z_then_kill",                  nullptr,        nullptr,         true,  "\x1a",  0,       then::nothing,     ended_by::kill_job},
    {"ctrl_z_then_kill_from_outside",     nullptr,        nullptr,         true,  "\x1a",  0,       then::nothing,     ended_by::outside},
    {"ctrl_z_then_fg",                    nullptr,        nullptr,         true,  "\x1a",  0,       then::fg,          ended_by::outside},
    {"ctrl_z_then_bg",                    nullptr,        nullptr,         true,  "\x1a",  0,       then::bg,          ended_by::kill_job},
    {"ctrl_z_then_bg_twice",              nullptr,        nullptr,         true,  "\x1a",  0,       then::bg_twice,    ended_by::kill_job},
    {"ctrl_z_then_fg_then_ctrl_z",        nullptr,        nullptr,         true,  "\x1a",  0,       then::fg_then_stop_again, ended_by::kill_job},
    {"sigtstp_then_fg_then_sigtstp",      nullptr,        nullptr,         true,  nullptr, SIGTSTP, then::fg_then_stop_again, ended_by::kill_job},
    {"background_then_kill",              nullptr,        " &",            true,  nullptr, 0,       then::nothing,     ended_by::kill_job},
    {"background_then_fg",                nullptr,        " &",            true,  nullptr, 0,       then::fg,          ended_by::outside},
    // Stopped before its first frame, so that bg always continues it inside that frame's stop.
    {"background_then_bg",                nullptr,        " &",            true,  nullptr, 0,       then::bg,          ended_by::kill_job},
    {"sigstop_then_fg",                   nullptr,        nullptr,         true,  nullptr, SIGSTOP, then::fg,          ended_by::outside},
    {"sigstop_then_kill",                 nullptr,        nullptr,         true,  nullptr, SIGSTOP, then::nothing,     ended_by::kill_job},
    {"sigstop_then_kill_from_outside",    nullptr,        nullptr,         true,  nullptr, SIGSTOP, then::nothing,     ended_by::outside},
    {"sigstop_then_bg_then_fg",           nullptr,        nullptr,         true,  nullptr, SIGSTOP, then::bg_then_fg,  ended_by::outside},
    {"sigttin_then_fg",                   nullptr,        nullptr,         true,  nullptr, SIGTTIN, then::fg,          ended_by::outside},
    {"sigttou_then_fg",                   nullptr,        nullptr,         true,  nullptr, SIGTTOU, then::fg,          ended_by::outside},
    {"background_while_the_shell_reads",  nullptr,        " &",            true,  nullptr, 0,       then::shell_reads, ended_by::kill_job},
    {"tostop_background_then_kill",       "stty tostop",  " &",            true,  nullptr, 0,       then::nothing,     ended_by::kill_job},
    // The keyboard or the screen alone is enough to stop it; with neither, it plays on.
    {"keys_elsewhere_then_kill",          nullptr,        " </dev/null &", true,  nullptr, 0,       then::nothing,     ended_by::kill_job},
    {"frames_elsewhere_then_kill",        nullptr,        " >/dev/null &", true,  nullptr, 0,       then::nothing,     ended_by::kill_job},
    {"no_terminal_then_kill",             nullptr,        no_terminal,     false, nullptr, 0,       then::nothing,     ended_by::kill_job},
    // Nothing stops the game then: it plays on behind the shell unseen, and fg finds it running.
    {"ttou_ignored_background_then_fg",   "trap '' TTOU", " &",            false, nullptr, 0,       then::fg,          ended_by::outside},
    {"ttou_ignored_background_then_kill", "trap '' TTOU", " &",            false, nullptr, 0,       then::nothing,     ended_by::kill_job},
    {"ttou_ignored_ctrl_z_then_bg_then_fg", "trap '' TTOU", nullptr,       false, "\x1a",  0,       then::bg_then_fg,  ended_by::outside},
    {"ttou_ignored_sigstop_then_bg_then_fg", "trap '' TTOU", nullptr,      false, nullptr, SIGSTOP, then::bg_then_fg,  ended_by::outside},
    // The stop is the whole job's, as the terminal's is: the shell sees the job stopped, and fg
    // continues it.
    {"pipeline_background_then_fg",       nullptr,        pipeline,        true,  nullptr, 0,       then::fg,          ended_by::outside},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ShooterJobControlEndToEnd, ::testing::ValuesIn(job_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A stop that comes while the terminal holds a frame write: none of the frame may be written
// after bg, on the shell's screen, and it is all there once the game is in front again. Ctrl-Z
// or a stop the game cannot catch.
class ShooterHeldFrameEndToEnd : public ::testing::TestWithParam<int> {};

TEST_P(ShooterHeldFrameEndToEnd, AStopDuringAHeldFrameLeavesNoFrameForBehindTheShell) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell with job control";
    shell s;
    ASSERT_TRUE(start_in_front(s));
    tcflow(s.c.slave(), TCOOFF);
    ASSERT_TRUE(await_sleep_in(s.game, SYS_write, 10)) << "the frame write is not held";
    std::size_t before = s.c.seen.size();
    signal_process(s.game, GetParam());
    ASSERT_TRUE(await_stop(s.game, 10)) << "the game did not stop";
    tcflow(s.c.slave(), TCOON);
    ASSERT_TRUE(await_prompt(s, before)) << pty_excerpt(s.c);
    before = s.c.seen.size();
    ASSERT_TRUE(run(s, "bg"));
    ASSERT_TRUE(await_job_stop(s, 10, before)) << "the game did not stop behind the shell";
    EXPECT_FALSE(drew_since(s, before)) << "the held frame was drawn after bg";
    before = s.c.seen.size();
    pty_write(s.c, "fg\n");
    EXPECT_TRUE(await_game_mode(s.c, 10)) << "not in front again: " << pty_excerpt(s.c);
    EXPECT_TRUE(await_frames(s.c, 2, 10, before)) << pty_excerpt(s.c);
}

INSTANTIATE_TEST_SUITE_P(Stops, ShooterHeldFrameEndToEnd, ::testing::Values(SIGTSTP, SIGSTOP),
                         [](const auto& row) { return signal_name(row.param); });

// Ctrl-Z acts at once while the terminal takes no output, the game held in a frame write.
TEST(ShooterUnreadTerminalEndToEnd, CtrlZStopsTheGameAtOnce) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell with job control";
    shell s;
    ASSERT_TRUE(start_in_front(s));
    std::size_t before = s.c.seen.size();
    // Not read from here on, the terminal fills and the game's write waits for room.
    ASSERT_TRUE(await_sleep_in(s.game, SYS_write, 20)) << "the frame write is not held";
    pty_write(s.c, "\x1a");
    EXPECT_TRUE(await_stop(s.game, 10)) << "Ctrl-Z waited for the terminal";
    ASSERT_TRUE(await_prompt(s, before)) << pty_excerpt(s.c);
}

// How far process `pid` has read its standard input, a file; -1 when it cannot be told.
long long input_offset(pid_t pid) {
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/0");
    for (std::string name; info >> name;)
        if (name == "pos:" && info >> name)
            return std::stoll(name);
    return -1;
}

// Keys from a file wait too while the game plays on unseen behind the shell (SIGTTOU ignored, so
// it cannot stop), and act once it is in front.
TEST(ShooterBehindTheShellEndToEnd, KeysFromAFileWaitUntilTheGameIsInFront) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell with job control";
    char path[] = "/tmp/shooter-keys-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const bool written = write(fd, "d", 1) == 1;
    close(fd);
    struct removed {
        const char* path;
        ~removed() {
            unlink(path);
        }
    } keys{path};
    ASSERT_TRUE(written);
    shell s;
    ASSERT_TRUE(await_prompt(s, 0)) << "no shell prompt; seen: " << pty_excerpt(s.c);
    ASSERT_TRUE(run(s, "trap '' TTOU"));
    std::size_t before = s.c.seen.size();
    pty_write(s.c, program_path("shooter") + " <" + path + " & echo pid:$!\n");
    s.game = printed(s, "pid", before);
    ASSERT_GT(s.game, 0) << pty_excerpt(s.c);
    ASSERT_TRUE(await_prompt(s, s.c.seen.find("pid:" + std::to_string(s.game), before)));
    // Between two frames, so past the first one's key poll.
    ASSERT_TRUE(await_sleep(s.game, 5)) << "the game is not between its frames";
    EXPECT_FALSE(drew_since(s, before)) << "the game drew from the background";
    EXPECT_EQ(input_offset(s.game), 0) << "the key was taken behind the shell";
    before = s.c.seen.size();
    pty_write(s.c, "fg\n");
    ASSERT_TRUE(await_frames(s.c, 3, 10, before)) << pty_excerpt(s.c);
    std::vector<int> columns = plane_columns(s.c.seen, before);
    ASSERT_FALSE(columns.empty()) << pty_excerpt(s.c);
    EXPECT_EQ(columns.back(), 16) << "the key did not act in front";
    signal_process(s.game, SIGTERM);
    EXPECT_TRUE(await_end(s.game, 10));
}

// Keys typed for the game that it had not taken when it stopped or ended must not reach the
// shell, which would take them as the start of its next command line: `dddd`, then the game
// killed, then `clear` typed ran `ddddclear`.
struct typed_keys_case {
    const char* name;
    const char* before;   // run at the prompt first, or nullptr
    const char* redirect; // after the game's path on its command line
    const char* keys;     // typed as soon as the game has drawn, or with its command line when
                          // it draws nothing
    int signal;           // then sent to the game from outside, or 0
    bool stops;           // the game is stopped, not ended, and ended at the prompt with kill %1
};

void PrintTo(const typed_keys_case& t, std::ostream* os) {
    *os << t.name;
}

class ShooterTypedKeysEndToEnd : public ::testing::TestWithParam<typed_keys_case> {};

TEST_P(ShooterTypedKeysEndToEnd, KeysTheGameDidNotTakeNeverReachTheShell) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell with job control";
    const typed_keys_case& t = GetParam();
    shell s;
    ASSERT_TRUE(await_prompt(s, 0)) << "no shell prompt; seen: " << pty_excerpt(s.c);
    if (t.before != nullptr) {
        ASSERT_TRUE(run(s, t.before));
    }
    const struct termios shell_settings = pty_settings(s.c);
    std::size_t before = s.c.seen.size();
    const std::string line = program_path("shooter") + t.redirect + "; echo status:$?\n";
    if (t.signal == 0 && !t.stops) {
        // It draws nothing: the keys come with its command line, as typed ahead.
        pty_write(s.c, line + t.keys);
    } else {
        pty_write(s.c, line);
        ASSERT_TRUE(await_frames(s.c, 1, 10, before)) << pty_excerpt(s.c);
        s.game = pty_foreground(s.c);
        ASSERT_GT(s.game, 0);
        ASSERT_NE(s.game, s.c.pid()) << "the game is not the foreground job";
        pty_write(s.c, t.keys);
        if (t.signal != 0)
            signal_process(s.game, t.signal);
    }
    // The prompt that counts is the one after the shell's word on the game: a command line wider
    // than the terminal has the prompt drawn again as the shell echoes it, while the shell is
    // still to run the command and take its own settings back.
    std::size_t told = std::string::npos;
    if (t.stops) {
        ASSERT_TRUE(await_stop(s.game, 10)) << "the game did not stop";
        ASSERT_TRUE(pty_wait_for(s.c, "Stopped", 10, before)) << pty_excerpt(s.c);
        told = s.c.seen.find("Stopped", before);
    } else {
        long status = printed(s, "status", before);
        ASSERT_GE(status, 0) << pty_excerpt(s.c);
        told = s.c.seen.find("status:" + std::to_string(status), before);
    }
    ASSERT_TRUE(await_prompt(s, told)) << "the shell did not take the terminal back";
    expect_same_settings(pty_settings(s.c), shell_settings);

    before = s.c.seen.size();
    pty_write(s.c, "echo typed:$((6 * 7))\n");
    EXPECT_EQ(printed(s, "typed", before), 42)
        << "the shell got the game's keys: " << s.c.seen.substr(before);
    EXPECT_EQ(s.c.seen.find("command not found", before), std::string::npos)
        << s.c.seen.substr(before);
    std::size_t answered = s.c.seen.find("typed:42", before);
    ASSERT_TRUE(answered != std::string::npos && await_prompt(s, answered));
    if (t.stops) {
        before = s.c.seen.size();
        pty_write(s.c, "kill %1\n");
        EXPECT_TRUE(await_end(s.game, 10)) << "the game did not end";
        EXPECT_TRUE(shell_reports(s, "Terminated", before)) << s.c.seen.substr(before);
    }
    expect_same_settings(pty_settings(s.c), shell_settings);
}

// clang-format off
const typed_keys_case typed_keys_cases[] = {
    {"killed",                          nullptr,        "",           "dddd",     SIGTERM, false},
    {"hung_up",                         nullptr,        "",           "dddd",     SIGHUP,  false},
    {"quit",                            nullptr,        "",           "dddd",     SIGQUIT, false},
    {"write_error",                     nullptr,        " >/dev/full", "dddd",    0,       false},
    {"stopped_from_outside",            nullptr,        "",           "dddd",     SIGTSTP, true},
    {"ctrl_z_where_it_does_not_flush",  "stty noflsh",  "",           "dddd\x1a", 0,       true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ShooterTypedKeysEndToEnd, ::testing::ValuesIn(typed_keys_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A game behind the shell that cannot stop there, since no shell watches its job any more, and
// so can never be brought back: it ends, saying why. Its job's `sh` ended (as at Ctrl-C, which
// the `&` job ignores), or a subshell that started it ended at once. The game's keyboard is
// /dev/null, as `&` gives it where there is no job control. The shell reads a line meanwhile, so
// that its prompt cannot come into the middle of the game's message.
struct out_of_reach_case {
    const char* name;
    const char* line;  // run by sh, the game's path in $0; it says pid:GAME
    const char* typed; // once the game has drawn, for sh to end, or nullptr
    bool tells_status; // its subshell says status:N once the game has ended
};

void PrintTo(const out_of_reach_case& o, std::ostream* os) {
    *os << o.name;
}

class ShooterOutOfReachJobControlEndToEnd : public ::testing::TestWithParam<out_of_reach_case> {};

TEST_P(ShooterOutOfReachJobControlEndToEnd, AGameNoShellCanBringBackEnds) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell with job control";
    const out_of_reach_case& o = GetParam();
    const std::string message =
        "shooter: behind the shell with no job control to bring it back\r\n";
    shell s;
    ASSERT_TRUE(await_prompt(s, 0)) << "no shell prompt; seen: " << pty_excerpt(s.c);
    const struct termios shell_settings = pty_settings(s.c);
    std::size_t before = s.c.seen.size();
    pty_write(s.c, "sh -c '" + std::string(o.line) + "' " + program_path("shooter") +
                       "; read -r done\n");
    s.game = printed(s, "pid", before);
    ASSERT_GT(s.game, 0) << pty_excerpt(s.c);
    if (o.typed != nullptr) {
        ASSERT_TRUE(await_frames(s.c, 2, 10, before)) << pty_excerpt(s.c);
        pty_write(s.c, o.typed);
    }
    ASSERT_TRUE(pty_wait_for(s.c, message, 10, before)) << pty_excerpt(s.c);
    EXPECT_TRUE(await_end(s.game, 10)) << "the game did not end, state " << process_state(s.game);
    std::size_t said = s.c.seen.find(message, before);
    if (o.tells_status) {
        EXPECT_EQ(printed(s, "status", said), 1) << pty_excerpt(s.c);
    }
    // The shell's `read` ends, and its prompt follows: typed before that, the next line would
    // be echoed by the terminal with no shell reading it yet.
    before = s.c.seen.size();
    pty_write(s.c, "\n");
    ASSERT_TRUE(await_prompt(s, before)) << pty_excerpt(s.c);
    ASSERT_TRUE(run(s, "echo typed:$((6 * 7))"));
    EXPECT_EQ(s.c.seen.find(message, said + 1), std::string::npos) << "said more than once";
    EXPECT_EQ(s.c.seen.find("\x1b[?25l", said), std::string::npos) << "drew after the message";
    EXPECT_EQ(s.c.seen.find("\x1b[2J", before), std::string::npos) << "cleared the shell's screen";
    EXPECT_TRUE(cursor_shown_after_last_frame(s.c.seen.substr(0, said)))
        << "the cursor was left hidden";
    expect_same_settings(pty_settings(s.c), shell_settings);
}

const out_of_reach_case out_of_reach_cases[] = {
    {"its_shell_ended", "(\"$0\" & echo pid:$!; wait $!; echo status:$?) & read -r go", "go\n",
     true},
    {"started_by_a_subshell_that_ended", "(\"$0\" & echo pid:$!)", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShooterOutOfReachJobControlEndToEnd,
                         ::testing::ValuesIn(out_of_reach_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A terminal that is not the game's controlling one has no jobs, even on its master side, which
// tells of the group in front on the other side: the game draws there, and never stops itself
// nor its parent as though it were behind the shell. The screen is a terminal with `cat` on it,
// raw, so that what the game writes to its master side comes back.
struct other_terminal_case {
    const char* name;
    const char* line; // run by sh: the game's path in $0, the master side in $1; says pid:GAME
    bool in_front;    // the game is the job in front, with the shell's terminal its keyboard;
                      // else sh is started behind the shell, the game its child
};

void PrintTo(const other_terminal_case& o, std::ostream* os) {
    *os << o.name;
}

class ShooterOtherTerminalJobControlEndToEnd
    : public ::testing::TestWithParam<other_terminal_case> {};

TEST_P(ShooterOtherTerminalJobControlEndToEnd, AMasterSideIsNeverBehindTheShell) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell with job control";
    const other_terminal_case& o = GetParam();
    struct termios raw = fresh_terminal_settings();
    cfmakeraw(&raw);
    pty_child screen = pty_start_command({"cat"}, {}, raw);
    ASSERT_GE(screen.master(), 0) << pty_excerpt(screen);
    // Not closed on exec: the shell and its jobs have it.
    owned_fd master(dup(screen.master()));
    ASSERT_GE(master.get(), 0);
    shell s;
    ASSERT_TRUE(await_prompt(s, 0)) << "no shell prompt; seen: " << pty_excerpt(s.c);
    std::size_t before = s.c.seen.size();
    pty_write(s.c, "sh -c '" + std::string(o.line) + "' " + program_path("shooter") + " " +
                       std::to_string(master.get()) + (o.in_front ? "\n" : " &\n"));
    s.game = printed(s, "pid", before);
    ASSERT_GT(s.game, 0) << pty_excerpt(s.c);
    ASSERT_TRUE(await_frames(screen, 2, 10, 0)) << pty_excerpt(screen);
    EXPECT_EQ(screen.seen.find(hide_and_home), 0u) << pty_excerpt(screen);
    if (o.in_front) {
        EXPECT_TRUE(await_game_mode(s.c, 10)) << "the game did not take its keyboard";
        before = screen.seen.size();
        pty_write(s.c, "a");
        EXPECT_TRUE(pty_wait_for(screen, wing_row(14), 10, before)) << "keys do not act";
    } else {
        ASSERT_TRUE(run(s, "jobs"));
        EXPECT_NE(s.c.seen.find("Running", before), std::string::npos) << pty_excerpt(s.c);
        EXPECT_EQ(s.c.seen.find("Stopped", before), std::string::npos) << pty_excerpt(s.c);
    }
    EXPECT_EQ(s.c.seen.find("\x1b[?25l", before), std::string::npos) << "drew on the shell's";
    signal_process(s.game, SIGTERM);
    EXPECT_TRUE(await_end(s.game, 10)) << "the game did not end, state " << process_state(s.game);
}

const other_terminal_case other_terminal_cases[] = {
    {"in_front", "echo pid:$$; exec \"$0\" >&\"$1\"", true},
    {"behind_its_parent", "\"$0\" </dev/null >&\"$1\" & echo pid:$!; wait", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShooterOtherTerminalJobControlEndToEnd,
                         ::testing::ValuesIn(other_terminal_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A terminal resized while the game was stopped or behind the shell: the signal went to the
// shell, in front then. Behind the shell the game leaves the screen alone, which is the shell's
// too; in front again it starts on a cleared screen, once, and at the size it finds: the frame,
// or the line that says the terminal is too small for it.
struct resized_job_case {
    const char* name;
    bool behind; // bg after Ctrl-Z
    int rows, columns;
    const char* line; // drawn in place of the frame, or nullptr
};

void PrintTo(const resized_job_case& r, std::ostream* os) {
    *os << r.name;
}

class ShooterResizedAsAJobEndToEnd : public ::testing::TestWithParam<resized_job_case> {};

TEST_P(ShooterResizedAsAJobEndToEnd, TheFirstFrameBackInFrontClearsTheScreen) {
    if (!native_run())
        GTEST_SKIP() << "needs a shell with job control";
    const resized_job_case& r = GetParam();
    const std::string clear_screen = "\x1b[2J";
    shell s;
    ASSERT_TRUE(start_in_front(s));
    std::size_t before = s.c.seen.size();
    pty_write(s.c, "\x1a");
    ASSERT_TRUE(await_stop(s.game, 10)) << "the game did not stop";
    ASSERT_TRUE(await_prompt(s, before));
    before = s.c.seen.size();
    if (r.behind) {
        ASSERT_TRUE(run(s, "bg"));
        ASSERT_TRUE(await_job_stop(s, 10, before)) << "the game did not stop behind the shell";
    }
    pty_resize(s.c, r.rows, r.columns);
    ASSERT_TRUE(run(s, "echo resized"));
    EXPECT_EQ(s.c.seen.find(clear_screen, before), std::string::npos)
        << "cleared the screen from behind the shell";
    before = s.c.seen.size();
    pty_write(s.c, "fg\n");
    ASSERT_TRUE(await_game_mode(s.c, 10)) << "not in front again: " << pty_excerpt(s.c);
    const std::string cleared = "\x1b[?25l" + clear_screen + "\x1b[1;1H";
    if (r.line == nullptr) {
        expect_cleared_once(s, before);
    } else {
        ASSERT_TRUE(pty_wait_for(s.c, cleared + r.line + "\r\n", 10, before)) << pty_excerpt(s.c);
        EXPECT_TRUE(starts_cleared(s.c.seen, before)) << "drew before the line";
    }
    signal_process(s.game, SIGTERM);
    EXPECT_TRUE(await_end(s.game, 10));
}

// The shell's terminal is 80 x 30 to begin with.
const resized_job_case resized_job_cases[] = {
    {"stopped", false, 26, 40, nullptr},
    {"behind_the_shell", true, 26, 40, nullptr},
    {"stopped_width_alone", false, 30, 29, "the window is 29x30; the game needs 30x26"},
    {"behind_the_shell_width_alone", true, 30, 29, "the window is 29x30; the game needs 30x26"},
};

INSTANTIATE_TEST_SUITE_P(Jobs, ShooterResizedAsAJobEndToEnd, ::testing::ValuesIn(resized_job_cases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
