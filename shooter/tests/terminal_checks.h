#pragma once

// What the terminal tests look for: the control bytes the game writes, the settings it must
// leave behind, and the settings of game mode.

#include "checks.h"
#include "process.h"
#include "pty.h"
#include "text.h"

#include <string>
#include <sys/types.h>
#include <termios.h>
#include <tuple>
#include <vector>

// The two builds of the game, which every terminal case runs.
extern const char* const game_programs[2];

// The name of a row of a table crossed with game_programs: the program, then the row's own name
// ("shooter2_no_isig").
struct program_and_case_name {
    template <class Row> std::string operator()(const Row& row) const {
        return std::string(std::get<0>(row.param)) + "_" + std::get<1>(row.param).name;
    }
};

// Hides the cursor and moves it to the top left corner: the start of every frame on a terminal.
extern const char hide_and_home[];
// Shows the cursor: written whenever the game gives the terminal back.
extern const char show_cursor[];

// The environment of a game under test: a terminal that places the cursor, texts in GBK.
extern const std::vector<std::string> game_env;

bool in_game_mode(const struct termios& t);
void expect_game_mode(const struct termios& t);
// Until the terminal is in game mode, or the deadline passes.
bool await_game_mode(const pty_child& c, double timeout_seconds);

// Until `n` more frames have begun after position `from` of what the terminal showed, each
// within the deadline.
bool await_frames(pty_child& c, int n, double timeout_seconds, std::size_t from);

// The first frame as the terminal showed it: all it showed before the second frame began, or
// nothing when that did not begin within the deadline. What is wrong with a first frame shows at
// once then, with the frame itself, rather than as a wait for bytes that never come.
std::string await_first_frame(pty_child& c, double timeout_seconds);
// The first frame as a terminal that places the cursor gets it: the cursor hidden and sent home,
// then the field with the plane's centre on row 10, column 15 and the enemy's on row 2, column
// 14, and a score of 0; the texts in UTF-8 when `utf8`, else in GBK.
std::string first_terminal_frame(bool utf8 = false);

// Row 10 of the field, the plane's wings, with the plane's centre in `column`.
std::string wing_row(int column);
// The column of the plane's centre in each whole frame that began after position `from`, read
// from the plane's picture with its centre on row 10, where the enemy may cover part of it; 0
// for a frame where no such plane is seen.
std::vector<int> plane_columns(const std::string& seen, std::size_t from);

bool ends_with(const std::string& s, const std::string& tail);

// How many bytes process `pid` has read so far, from its terminal or anywhere else; -1 when it
// cannot be told. Linux only.
long long bytes_read(pid_t pid);

// A signal's name without "SIG" (TSTP), as a test's name and a shell's `trap` take it.
std::string signal_name(int sig);
