#include "console.h"
#include "key_queue.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Shared with the signal handlers. Every handler runs with the others held off, and the main
// code holds them off while it changes the terminal (with_signals_held), so no two changes
// ever overlap.
struct termios saved_tty; // what the game found when it last took the terminal: given back
struct termios game_tty;  // game mode, as the terminal reported it once set
volatile std::sig_atomic_t keyboard_is_terminal = 0;
bool screen_is_terminal = false;
// Standard input and output are the controlling terminal, where the game is a job, in front of
// the shell or behind it.
bool keyboard_controls = false;
bool screen_controls = false;
// SIGTTOU stops the game: the shell neither ignores nor holds it off.
bool stops_behind = false;
volatile std::sig_atomic_t continued = 0; // a stop the game sent itself has been continued
volatile std::sig_atomic_t in_game_mode = 0;
volatile std::sig_atomic_t given_back_for_good = 0;
volatile std::sig_atomic_t cursor_by_bytes = 0;
volatile std::sig_atomic_t writing_frame = 0; // from the look behind the shell to the write's end
sigset_t held_off;

const char hide_cursor[] = "\x1b[?25l"; // DECTCEM off: hide the cursor
const char show_cursor[] = "\x1b[?25h"; // DECTCEM on: show it
const char clear_screen[] = "\x1b[2J";  // ED 2: erase the whole screen; the cursor stays

// Every frame moves what the terminal holds into this queue and takes one key from it: the
// terminal's own buffer (4 KiB on Linux), once full, holds back Ctrl-C too, which then waited a
// minute behind a paste. What does not fit is dropped. Changed only with the signals held off, or
// by a handler.
key_queue typed;
bool typing_ended = false; // the terminal hung up or failed: no more keys

// Counted by the handlers of SIGWINCH and SIGCONT alone: a change of size rewraps the screen, and
// a stop lets the shell write on it. A count, not a flag, so that one that comes while a frame is
// composed is not lost.
volatile std::sig_atomic_t screen_changes = 0;
std::sig_atomic_t screen_changes_seen = 0;
struct winsize frame_size; // the terminal's size when the last frame began
bool frame_size_known = false;
bool was_behind = false; // the last frame found the game behind the shell

// Every signal whose default action ends the process and that a process may catch.
// clang-format off
const int ending_signals[] = {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGXFSZ, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS, SIGTRAP,
#ifdef __linux__
    // Linux's own, and SIGIO, which ends a process there but is ignored by the BSDs.
    SIGIO, SIGPWR, SIGSTKFLT,
#endif
};
// clang-format on

// The frames may hide and move the cursor only on a terminal that has said it can: one whose
// TERM is unset, empty or "dumb" could be anything, and what an escape sequence does there is
// unknown. Tools that read the terminal database take TERM the same way.
bool places_cursor() {
    static const bool answer = [] {
        const char* term = std::getenv("TERM");
        return isatty(STDOUT_FILENO) == 1 && term != nullptr && *term != '\0' &&
               std::strcmp(term, "dumb") != 0;
    }();
    return answer;
}

// Asked once: only its own session's terminal has the game's jobs. A terminal that is not the
// controlling one has none, but its master side answers tcgetpgrp with the group in front on
// the other side (0 on a fresh one), and a game that took that for the shell stopped its parent.
bool controls(int fd) {
    pid_t session = tcgetsid(fd);
    return session != -1 && session == getsid(0);
}

// Async-signal-safe, as is everything below that a handler calls. Whether another job is in
// front on `fd`, the controlling terminal.
bool behind_on(int fd) {
    pid_t front = tcgetpgrp(fd);
    return front != -1 && front != getpgrp();
}

// While the game is a background job the terminal's settings belong to the job in front (the
// shell), and changing them would break its line editing.
bool terminal_is_ours() {
    return !keyboard_controls || !behind_on(STDIN_FILENO);
}

bool game_is_behind() {
    return (keyboard_controls && behind_on(STDIN_FILENO)) ||
           (screen_controls && behind_on(STDOUT_FILENO));
}

bool same_settings(const struct termios& a, const struct termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
        a.c_lflag != b.c_lflag)
        return false;
    for (std::size_t i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i])
            return false;
    return true;
}

// The settings to give back are the ones found each time the game takes the terminal, since
// the shell may have changed them while the game was stopped. Found in game mode still, they
// are kept: nobody took the terminal from the game, or the game would not find it so.
void take_terminal() {
    if (!keyboard_is_terminal || given_back_for_good || !terminal_is_ours())
        return;
    struct termios now {};
    if (tcgetattr(STDIN_FILENO, &now) != 0)
        return;
    if (!in_game_mode || !same_settings(now, game_tty))
        saved_tty = now;
    struct termios game = saved_tty;
    // IEXTEN off too, or Ctrl-V and Ctrl-O would hold back the next key or the output. IXON off,
    // or Ctrl-S would freeze the frames; IXOFF off, or the terminal would send Ctrl-S itself.
    game.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    game.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    // Whatever the user had: ISIG, or Ctrl-C would be a key like any other and the game would
    // have no way out; OPOST and ONLCR, or a line end would only move down a row and the frame
    // would come out as a staircase.
    game.c_lflag |= ISIG;
    game.c_oflag |= OPOST | ONLCR;
    // A read takes what is there and never waits (VMIN 0): a Ctrl-C or Ctrl-Z typed after the
    // look that found keys empties the input, and a read that waited would hold the game, its
    // signals held off, until the next key.
    game.c_cc[VMIN] = 0;
    game.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &game) != 0)
        return;
    if (tcgetattr(STDIN_FILENO, &game_tty) != 0)
        game_tty = game;
    in_game_mode = 1;
}

// Only where the terminal has room at once: output held by Ctrl-S or a stalled reader would hold
// up the game's end for ever. The descriptor stays blocking, since the shell shares it. The few
// tries: a terminal has no room while another process writes to it (the shell, its prompt).
void show_cursor_now() {
    struct pollfd out {};
    out.fd = STDOUT_FILENO;
    out.events = POLLOUT;
    for (int tries = 0; tries < 100; ++tries) {
        if (poll(&out, 1, 1) != 1)
            continue;
        if ((out.revents & POLLOUT) != 0 &&
            write(STDOUT_FILENO, show_cursor, sizeof show_cursor - 1) < 0) {
            // Nothing more to do: the terminal is gone.
        }
        return;
    }
}

// A terminal no longer ours has the front job's settings already. The keys not taken are dropped,
// queued or in the terminal: a shell that read them would run them as its next command line.
void give_terminal_back() {
    if (in_game_mode && terminal_is_ours()) {
        tcflush(STDIN_FILENO, TCIFLUSH);
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_tty);
    }
    typed.length = 0;
    in_game_mode = 0;
    if (cursor_by_bytes)
        show_cursor_now();
}

void set_action(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = held_off;
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

// `sig` is held off in its handler, so raise() only marks it pending; letting it through then
// ends (or stops) the process at this very point, before any other handler could run and
// take the terminal again. Returns after a stop, once continued, or when raise() failed.
void take_default_action(int sig) {
    set_action(sig, SIG_DFL);
    if (raise(sig) != 0)
        return;
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

// Gives the terminal back, then lets the signal do what it would have done, so the shell learns
// from the status what ended the game.
void on_ending_signal(int sig) {
    give_terminal_back();
    take_default_action(sig);
    // Still here, the signal could not be raised again: the game ends all the same, with the
    // status a shell gives a process that `sig` ended.
    _exit(128 + sig);
}

void on_stop(int sig) {
    int saved_errno = errno;
    give_terminal_back();
    take_default_action(sig);
    // Continued, or never stopped: the system discards a stop aimed at a process group that no
    // shell is watching. The next frame hides the cursor again.
    set_action(sig, on_stop);
    take_terminal();
    errno = saved_errno;
}

// Counts, wrapping round rather than overflowing: the next frame in front starts on a cleared
// screen (console_frame_start).
void count_screen_change() {
    screen_changes = (screen_changes + 1) % 1024;
}

// After any stop, the ones the game cannot see (SIGSTOP, SIGTTIN, SIGTTOU) included. In front,
// game mode goes back on; behind, the terminal's settings are the shell's now. A frame write
// that the stop came into would go on behind the shell, on its screen: the game stops again
// first, once this handler returns, and writes the frame once it is in front.
void on_continue(int /*sig*/) {
    int saved_errno = errno;
    continued = 1;
    if (!terminal_is_ours())
        in_game_mode = 0;
    take_terminal();
    count_screen_change();
    if (writing_frame && game_is_behind())
        kill(0, SIGTTOU);
    errno = saved_errno;
}

void on_resize(int /*sig*/) {
    count_screen_change();
}

// A signal the shell told us to ignore (nohup, a background job) stays ignored.
void catch_unless_ignored(int sig, void (*handler)(int)) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler != SIG_IGN)
        set_action(sig, handler);
}

template <typename Change> void with_signals_held(Change change) {
    sigset_t old;
    sigprocmask(SIG_BLOCK, &held_off, &old);
    change();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

} // namespace

void console_enter_game_mode() {
    keyboard_is_terminal = isatty(STDIN_FILENO) == 1 ? 1 : 0;
    screen_is_terminal = isatty(STDOUT_FILENO) == 1;
    keyboard_controls = controls(STDIN_FILENO);
    screen_controls = controls(STDOUT_FILENO);
    cursor_by_bytes = places_cursor() ? 1 : 0;
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : ending_signals)
        sigaddset(&ending, sig);
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        sigaddset(&ending, sig);
#endif
    // Each handler runs with every other one held off, and SIGTTOU too: changing a terminal's
    // settings from the background, or writing to it there under `stty tostop`, would stop the
    // process halfway through giving the terminal back.
    held_off = ending;
    for (int sig : {SIGTSTP, SIGCONT, SIGTTOU, SIGWINCH})
        sigaddset(&held_off, sig);

    for (int sig = 1; sig < NSIG; ++sig)
        if (sigismember(&ending, sig) == 1)
            catch_unless_ignored(sig, on_ending_signal);
    catch_unless_ignored(SIGTSTP, on_stop);
    struct sigaction ttou {};
    sigset_t mask;
    stops_behind = sigaction(SIGTTOU, nullptr, &ttou) == 0 && ttou.sa_handler == SIG_DFL &&
                   sigprocmask(SIG_BLOCK, nullptr, &mask) == 0 && sigismember(&mask, SIGTTOU) == 0;
    // Always: the continuing itself cannot be ignored, only the game's answer to it.
    set_action(SIGCONT, on_continue);
    set_action(SIGWINCH, on_resize);
    frame_size_known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &frame_size) == 0;
    // A normal exit gives the terminal back too. Should the run-time have no room left for that,
    // the game never takes the terminal: keys then wait for Enter, but nothing is left broken.
    if (std::atexit(console_leave_game_mode) != 0) {
        given_back_for_good = 1;
        return;
    }
    with_signals_held(take_terminal);
}

void console_leave_game_mode() {
    with_signals_held([] {
        if (given_back_for_good)
            return;
        give_terminal_back();
        given_back_for_good = 1;
    });
}

// Behind the shell the game stops itself before it draws or takes a key, as the terminal stops a
// background job that reads it, so that no frame lands on the shell's screen. Its whole process
// group, as the terminal's signal goes, so that the shell sees the job stopped (a pipeline, the
// shell of `sh -c`) and `fg` continues it. A change of size counts once the game is in front: the
// screen behind is the shell's.
console_screen console_frame_start() {
    console_screen screen = {false, false, 0, 0};
    continued = 0;
    if (game_is_behind()) {
        kill(0, SIGTTOU);
        if (game_is_behind()) {
            // Not even stopped: the system discards the stop of a group that no shell watches
            // (orphaned), and no fg can reach it either.
            screen.out_of_reach = stops_behind && continued == 0;
            was_behind = true;
            return screen;
        }
    }
    bool back_in_front = was_behind;
    was_behind = false;
    if (!places_cursor())
        return screen;
    std::sig_atomic_t count = screen_changes;
    if (count != screen_changes_seen || back_in_front) {
        screen_changes_seen = count;
        screen.disturbed = true;
    }
    // Also told by the size itself, for a change the game did not hear of: on a terminal that is
    // not the controlling one, the signal goes to the job in front there.
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
        if (frame_size_known &&
            (size.ws_row != frame_size.ws_row || size.ws_col != frame_size.ws_col))
            screen.disturbed = true;
        frame_size = size;
        frame_size_known = true;
        screen.columns = size.ws_col;
        screen.lines = size.ws_row;
    }
    return screen;
}

void console_hide_cursor(std::string& frame) {
    if (places_cursor())
        frame += hide_cursor;
}

void console_clear_screen(std::string& frame) {
    if (places_cursor())
        frame += clear_screen;
}

// CUP: the cursor to row y + 1, column x + 1 (the terminal counts from 1).
void console_move_to(std::string& frame, int x, int y) {
    if (!places_cursor())
        return;
    frame += "\x1b[";
    frame += std::to_string(y + 1);
    frame += ';';
    frame += std::to_string(x + 1);
    frame += 'H';
}

// A stop may have come since the frame began, and bg continued the game behind the shell; one
// that comes from here on is on_continue's.
bool console_write_frame(const std::string& frame) {
    writing_frame = 1;
    bool written = game_is_behind() || static_cast<bool>((std::cout << frame).flush());
    writing_frame = 0;
    return written;
}

namespace {

// What standard input has at once: POLLIN, POLLHUP once a terminal has hung up, or 0.
short input_events() {
    struct pollfd in {};
    in.fd = STDIN_FILENO;
    in.events = POLLIN;
    if (poll(&in, 1, 0) <= 0)
        return 0;
    return in.revents;
}

bool input_waiting() {
    return input_events() != 0;
}

// Empties the terminal's input into the key queue, never waiting: the terminal is asked before
// each read. A bound on the reads keeps the frame short however fast the bytes come.
void collect_typed_keys() {
    unsigned char chunk[4096];
    for (int reads = 0; reads < 16 && !typing_ended; ++reads) {
        short events = input_events();
        if (events == 0)
            return;
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        // Nothing after all, as a read in game mode may find: the end only where it hung up.
        if (n == 0 && (events & POLLHUP) == 0)
            return;
        if (n <= 0) {
            typing_ended = true;
            return;
        }
        for (ssize_t i = 0; i < n; ++i)
            put(typed, chunk[i]);
    }
}

int take_typed_key() {
    if (typed.length == 0)
        return typing_ended ? console_input_ended : console_no_byte;
    return take(typed);
}

} // namespace

// The end of the input and an error count as ready, so that the read says so at once. `fg` sends
// no SIGCONT to a background job that runs (one that could not stop), so this is where the game
// finds itself in front and takes the terminal; keys typed while it was behind are the shell's.
bool console_byte_ready() {
    if (game_is_behind())
        return false;
    if (!keyboard_is_terminal)
        return input_waiting();
    bool ready = false;
    with_signals_held([&ready] {
        if (!in_game_mode && !given_back_for_good)
            take_terminal();
        collect_typed_keys();
        ready = typed.length > 0 || typing_ended;
    });
    return ready;
}

int console_read_byte() {
    if (keyboard_is_terminal) {
        int key = console_no_byte;
        with_signals_held([&key] { key = take_typed_key(); });
        return key;
    }
    unsigned char byte = 0;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n == 1)
            return byte;
        if (n == 0 || (errno != EINTR && errno != EAGAIN))
            return console_input_ended;
        if (errno == EAGAIN)
            return console_no_byte;
    }
}

void console_frame_pause() {
    struct timespec left = {0, 40L * 1000 * 1000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
