#pragma once

// The console as the game needs it: one implementation per platform, chosen by the build.
// Nothing here reports failure. Where standard output or input is not a console (a pipe, a
// file), the operations that make no sense there do nothing.

#include <string>

// Once, before the first frame: each key is read at once and unechoed, Ctrl-S and Ctrl-Q too,
// and Ctrl-C still interrupts. Every way out, a stop included, gives the console back as it was,
// cursor shown and the keys not taken dropped, so that none reaches the shell; continuing takes
// it again. Behind the shell, the console's settings and keys stay the front job's.
void console_enter_game_mode();
// Gives the console back for good, at the end of the game. Safe to call more than once.
void console_leave_game_mode();

// Asked once a frame, before anything of it is drawn. A game behind the shell on its controlling
// terminal (keyboard or screen) stops there, as the terminal would stop it; where it cannot stop
// (SIGTTOU ignored), it draws nothing and takes no key until it is in front again.
struct console_screen {
    // What the game drew may be gone or out of place: a change of size rewrapped it, or the shell
    // wrote there while the game was stopped or behind. Only where the frames place the cursor.
    bool disturbed;
    // Behind the shell, and its stop was discarded although SIGTTOU stops it: no shell watches
    // its job any more (it ended, or never had job control), so nothing can bring the game back.
    bool out_of_reach;
    int columns; // the size, 0 x 0 where it is not told: wherever the frames do not place the
    int lines;   // cursor, on a terminal that does not know its size, and on Windows
};
console_screen console_frame_start();

// Hide the cursor / clear the screen, the cursor staying / move it to column `x`, row `y` from
// 0, 0 at the top left: a terminal's bytes go into `frame`, a Windows console's calls act at once.
// Only where standard output places the cursor, not with TERM unset, empty or "dumb". Windows
// never clears: its console tells no change that would need it.
void console_hide_cursor(std::string& frame);
void console_clear_screen(std::string& frame);
void console_move_to(std::string& frame, int x, int y);
// Through std::cout, whole, or nothing while the game is behind the shell. False when it did not
// all arrive: nobody sees the game then.
bool console_write_frame(const std::string& frame);

// Whether console_read_byte would return at once, with a key or the end of the input; never
// waits, and says no behind the shell. The keys are standard input's bytes, or on Windows the
// console's keyboard wherever the process has a console. Keys typed faster than the game takes
// them wait in order, up to a few thousand; those beyond are dropped.
bool console_byte_ready();
// The next key press as one byte, 0 to 255; console_no_byte when none came after all, or
// console_input_ended once the input has ended or failed. Only after console_byte_ready said yes.
constexpr int console_no_byte = -1;
constexpr int console_input_ended = -2;
int console_read_byte();

// The pause between two frames: 40 ms, 25 frames a second, without using the processor.
void console_frame_pause();
