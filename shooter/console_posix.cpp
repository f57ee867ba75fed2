#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Read by the signal handlers, so set before any handler is installed and kept simple. Every
// handler runs with the others held off, so no two of them change the terminal at once.
struct termios saved_tty;
volatile std::sig_atomic_t tty_saved = 0;
volatile std::sig_atomic_t cursor_by_bytes = 0;
sigset_t held_off;

const char hide_cursor[] = "\x1b[?25l"; // DECTCEM off: hide the cursor
const char show_cursor[] = "\x1b[?25h"; // DECTCEM on: show it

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

// Async-signal-safe, as is everything below that a handler calls.
void apply_game_mode() {
    if (!tty_saved)
        return;
    struct termios game = saved_tty;
    // IEXTEN off too, or Ctrl-V and Ctrl-O would hold back the next key or the output. IXON off,
    // or Ctrl-S would freeze the frames; IXOFF off, or the terminal would send Ctrl-S itself.
    game.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    game.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    game.c_cc[VMIN] = 1;
    game.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &game);
}

// Never waits for long. The bytes go only where the terminal has room for them at once:
// output held by Ctrl-S, or by a reader that has stalled, would otherwise hold up the end of
// the game for ever. The descriptor itself stays blocking, since the shell shares it, and the
// held output stays held, as the user's to release. A terminal also reports no room while
// another process is writing to it (the shell, printing its prompt as the game ends), hence the
// few tries.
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

void restore_console() {
    if (tty_saved)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_tty);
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
// take the terminal again.
void take_default_action(int sig) {
    set_action(sig, SIG_DFL);
    raise(sig);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

// Gives the terminal back, then lets the signal do what it would have done, so the shell learns
// from the status what ended the game.
void on_ending_signal(int sig) {
    restore_console();
    take_default_action(sig);
}

void on_stop(int sig) {
    int saved_errno = errno;
    restore_console();
    take_default_action(sig);
    // Continued, or never stopped: the system discards a stop aimed at a process group that no
    // shell is watching. The next frame hides the cursor again.
    set_action(sig, on_stop);
    apply_game_mode();
    errno = saved_errno;
}

// A signal the shell told us to ignore (nohup, a background job) stays ignored.
void catch_unless_ignored(int sig, void (*handler)(int)) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler != SIG_IGN)
        set_action(sig, handler);
}

} // namespace

void console_enter_game_mode() {
    cursor_by_bytes = places_cursor() ? 1 : 0;
    if (isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved_tty) == 0)
        tty_saved = 1;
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
    for (int sig : {SIGTSTP, SIGTTOU})
        sigaddset(&held_off, sig);

    for (int sig = 1; sig < NSIG; ++sig)
        if (sigismember(&ending, sig) == 1)
            catch_unless_ignored(sig, on_ending_signal);
    catch_unless_ignored(SIGTSTP, on_stop);
    std::atexit(console_leave_game_mode);
    apply_game_mode();
}

void console_leave_game_mode() {
    restore_console();
}

void console_hide_cursor(std::string& frame) {
    if (places_cursor())
        frame += hide_cursor;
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

bool console_write_frame(const std::string& frame) {
    std::size_t done = 0;
    while (done < frame.size()) {
        ssize_t n = write(STDOUT_FILENO, frame.data() + done, frame.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// The end of the input and an error count as ready: the read then says so at once.
bool console_byte_ready() {
    struct pollfd in {};
    in.fd = STDIN_FILENO;
    in.events = POLLIN;
    return poll(&in, 1, 0) > 0;
}

int console_read_byte() {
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
    struct timespec left = {0, 40 * 1000 * 1000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
