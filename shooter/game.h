#pragma once

#include <cstdint>
#include <string>

// The game in three files: state.cpp the field and its state, update.cpp the simulation and the
// keys, show.cpp the drawing and the frame loop.

// The whole game state. Rows (`_x`) count downward from 0 at the top, columns (`_y`) rightward
// from 0 at the left; rows 1 to `high` and columns 1 to `width` are shown.
constexpr int grid_size = 100;
extern int map[grid_size][grid_size];
extern int high;
extern int width;
extern int position_x;
extern int position_y;
extern int bullet_x; // 0: no bullet in flight
extern int bullet_y;
extern int enemy_x;
extern int enemy_y;
extern int score;
extern std::int64_t speed; // 1 once a step has run: every step after the first pauses

// Cell codes held in `map`.
enum cell_code { cell_empty, cell_plane, cell_enemy, cell_border, cell_wall, cell_bullet };

void starup();
void startMap();

// What the game takes from the outside world each frame. The console's keyboard and pause by
// default; tests put a scripted keyboard and a counting pause here.
struct game_hooks {
    bool (*key_waiting)();
    int (*take_key)();
    void (*frame_pause)();
};
extern game_hooks hooks;

// The console's keyboard, one byte at a time: whether a key press is waiting (never waits; once
// the input has ended, no for good), and the waiting one, 0 to 255, after key_waiting said yes.
bool key_waiting();
int take_key();

void updateWithoutInput();
void updateWithInput();

// The frame being composed: HideCursor and gotoxy may add control bytes to it, show adds the
// picture and writes it in one piece.
extern std::string pending_frame;
void HideCursor();
void gotoxy(int x, int y);
void show();
// Appends rows 1 to `high` of `map`, one character a cell and a line end after each row.
void draw_playfield(std::string& out);

// One pass of the frame loop: draw the frame, then advance the state and take a key.
void play_frame();
// The frame loop; never returns.
[[noreturn]] void play();
// Ends the game once a frame has not all arrived: the terminal given back, the error line with
// the failed write's reason on standard error, status 1.
[[noreturn]] void end_on_write_error();
// Ends the game once it is behind the shell for good (console_screen::out_of_reach): the
// terminal given back, a line that says so, status 1.
[[noreturn]] void end_out_of_reach();
