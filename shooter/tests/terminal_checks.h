#pragma once

// What the terminal tests look for: the control bytes the game writes, the settings it must
// leave behind, and the settings of game mode.

#include "checks.h"
#include "process.h"
#include "pty.h"
#include "text.h"

#include <string>
#include <termios.h>
#include <vector>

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

// Row 10 of the field, the plane's wings, with the plane's centre in `column`.
std::string wing_row(int column);
// The column of the plane's centre in each whole frame that began after position `from`, read
// from the plane's picture with its centre on row 10, where the enemy may cover part of it; 0
// for a frame where no such plane is seen.
std::vector<int> plane_columns(const std::string& seen, std::size_t from);

bool ends_with(const std::string& s, const std::string& tail);
