/*
 * Gives the terminal tests their shared checks. Some wait on a running game through its
 * pseudo-terminal, others pick frames out of the bytes gathered in c.seen. Frames are found by the
 * escape sequence they start with, and a position in those bytes separates what came before an
 * action from what came after it. Expected pictures are drawn on an empty field and compared as
 * text.
 */
#include "terminal_checks.h"

#include "frames.h"
#include "text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>

const char* const game_programs[2] = {"shooter", "shooter2"};

const char hide_and_home[] = "\x1b[?25l\x1b[1;1H";
const char show_cursor[] = "\x1b[?25h";

const std::vector<std::string> game_env = {"LC_ALL=C", "TERM=xterm"};

bool in_game_mode(const struct termios& t) {
    // Reports without failing a test, so it can be polled while waiting; expect_game_mode checks
    // the same flags one by one, so that a failure names the flag.
    return (t.c_lflag & (ICANON | ECHO)) == 0 && (t.c_iflag & (IXON | IXOFF)) == 0 &&
           (t.c_lflag & ISIG) != 0 && (t.c_oflag & OPOST) != 0;
}

void expect_game_mode(const struct termios& t) {
    EXPECT_EQ(t.c_lflag & ICANON, 0u) << "keys must arrive without Enter";
    EXPECT_EQ(t.c_lflag & ECHO, 0u) << "keys must not be echoed";
    EXPECT_EQ(t.c_iflag & IXON, 0u) << "Ctrl-S and Ctrl-Q must be keys, not output control";
    EXPECT_EQ(t.c_iflag & IXOFF, 0u) << "the terminal must not send Ctrl-S and Ctrl-Q itself";
    EXPECT_NE(t.c_lflag & ISIG, 0u) << "Ctrl-C must still interrupt";
    EXPECT_NE(t.c_oflag & OPOST, 0u) << "line ends must still be shown as line ends";
}

bool await_game_mode(const pty_child& c, double timeout_seconds) {
    return pty_await_settings(c, in_game_mode, timeout_seconds);
}

bool await_frames(pty_child& c, int n, double timeout_seconds, std::size_t from) {
    for (int i = 0; i < n; ++i) {
        // Each frame gets the whole timeout to itself, so the call can last up to n times
        // timeout_seconds.
        if (!pty_wait_for(c, hide_and_home, timeout_seconds, from))
            return false;
        // One past the start of the frame just found, so that the next search cannot count it
        // again.
        from = c.seen.find(hide_and_home, from) + 1;
    }
    return true;
}

std::string first_terminal_frame(bool utf8) {
    field first = empty_field();
    plane_at(first, 10, 15);
    enemy_at(first, 2, 14);
    return hide_and_home + with_crlf(frame_text(first, 0, utf8));
}

std::string await_first_frame(pty_child& c, double timeout_seconds) {
    if (!await_frames(c, 2, timeout_seconds, 0))
        return "";
    // Searching from 1 passes over the frame start expected at 0. Had stray bytes come first, this
    // would find the first frame's own start and return just those bytes.
    return c.seen.substr(0, c.seen.find(hide_and_home, 1));
}

std::string wing_row(int column) {
    field f = empty_field();
    plane_at(f, 10, column);
    // Rows count from 1 but the field's index from 0.
    return f[9];
}

namespace {

// Row `n` (from 1) of a frame as the terminal got it, CR LF line ends; empty when there is none.
std::string frame_row(const std::string& frame, int n) {
    std::size_t start = 0;
    for (int line = 1; line < n; ++line) {
        start = frame.find("\r\n", start);
        if (start == std::string::npos)
            return "";
        start += 2;
    }
    std::size_t end = frame.find("\r\n", start);
    return end == std::string::npos ? "" : frame.substr(start, end - start);
}

// The enemy covers cells of two rows at most, so one of the plane's three rows is whole.
int plane_column(const std::string& frame) {
    std::size_t at = frame_row(frame, 10).find("*****");
    // The five stars begin two columns left of the centre, and columns count from 1: stars found
    // at index 12 mean column 15.
    if (at != std::string::npos)
        return static_cast<int>(at) + 3;
    const std::string nose = frame_row(frame, 9);
    at = nose.find('*');
    // A second star or a '#' leaves the nose in doubt, so the row below the wings decides instead.
    if (at != std::string::npos && nose.find('*', at + 1) == std::string::npos &&
        nose.find('#') == std::string::npos)
        return static_cast<int>(at) + 1;
    at = frame_row(frame, 11).find("* *");
    return at == std::string::npos ? 0 : static_cast<int>(at) + 2;
}

} // namespace

std::vector<int> plane_columns(const std::string& seen, std::size_t from) {
    std::vector<int> columns;
    const std::string start = "\x1b[1;1H"; // home: the start of every frame, cleared or not
    for (std::size_t at = seen.find(start, from); at != std::string::npos;) {
        std::size_t next = seen.find(start, at + 1);
        std::size_t size = next == std::string::npos ? std::string::npos : next - at - start.size();
        std::string frame = seen.substr(at + start.size(), size);
        // A frame still arriving is not whole until its last line has come.
        if (next == std::string::npos && frame.find("**\r\n") == std::string::npos)
            break;
        columns.push_back(plane_column(frame));
        at = next;
    }
    return columns;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

long long bytes_read(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    // The file holds pairs of a name and a number. If it cannot be opened, the first read fails
    // and the result is -1.
    for (std::string name; io >> name;) {
        long long value = -1;
        if (!(io >> value))
            return -1;
        if (name == "rchar:")
            return value;
    }
    return -1;
}

std::string signal_name(int sig) {
    // A test's name may hold no plus sign, so it is spelled out: SIGRTMIN + 2 gives RTMIN_plus_2.
    if (sig >= SIGRTMIN && sig <= SIGRTMAX)
        return sig == SIGRTMAX ? "RTMAX" : "RTMIN_plus_" + std::to_string(sig - SIGRTMIN);
    return sigabbrev_np(sig);
}
