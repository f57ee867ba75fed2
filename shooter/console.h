#pragma once

// The console as the game needs it: one implementation per platform, chosen by the build.
// Nothing here reports failure. Where standard output or input is not a console (a pipe, a
// file), the operations that make no sense there do nothing.

#include <string>

// Once, before the first frame: puts the keyboard in game mode (each key press is read at once
// and not echoed, Ctrl-S and Ctrl-Q included; Ctrl-C interrupts and line ends are shown as line
// ends, whatever the console's settings were) and arranges that the console is given back as it
// was, cursor shown, however the process ends: a normal exit or any signal that ends it (which
// then still ends it, with its usual status). A stop (Ctrl-Z) gives the console back too;
// continuing after any stop puts it in game mode again. Whenever the console is given back, the
// keys typed for the game and not yet taken are dropped, so that nothing typed for the game
// reaches the shell. Game mode holds only while the game has the keyboard: behind the shell the
// game leaves the console's settings and keys to the job in front, and takes them once it is
// brought to the front. Giving the console back never stops the process and never waits on
// output that does not drain.
void console_enter_game_mode();
// Gives the console back as it was before console_enter_game_mode and shows the cursor, for
// good: the end of the game. Safe to call more than once.
void console_leave_game_mode();

// What the console tells as a frame begins, asked once a frame before anything of it is drawn.
// A game whose keyboard or screen is a terminal it is behind (a background job) first stops, as
// the terminal stops a background job that uses it. Where it cannot stop (SIGTTOU ignored, or a
// process group nobody watches), console_write_frame writes nothing and console_byte_ready says
// no until it is in front again.
struct console_screen {
    // What the game drew may be gone or out of place: the terminal changed its size (and
    // rewrapped what it shows), or the game is back from a stop or from behind the shell, where
    // the shell wrote on the screen. Only where the frames place the cursor.
    bool disturbed;
    int columns; // the size, 0 x 0 where it is not told: wherever the frames do not place the
    int lines;   // cursor, on a terminal that does not know its size, and on Windows
};
console_screen console_frame_start();

// Hides the cursor / clears the whole screen, the cursor staying where it is / moves it to
// column `x`, row `y` (both from 0, top left corner is 0, 0). A platform that does this with
// bytes in the output stream appends them to `frame`, the frame being composed; one that does
// it with calls acts at once, since `frame` is written later. Either way nothing happens unless
// standard output is a console that can place the cursor; a terminal that says it cannot (TERM
// unset, empty or "dumb") gets the frames as a pipe does. Windows never clears: its console
// tells no change that would need it.
void console_hide_cursor(std::string& frame);
void console_clear_screen(std::string& frame);
void console_move_to(std::string& frame, int x, int y);
// Writes one composed frame to standard output through std::cout, whole, or nothing while the
// game is behind the shell. False when it did not all arrive: nobody sees the game then.
bool console_write_frame(const std::string& frame);

// Whether console_read_byte would return at once, with a key press or with the end of the input;
// never waits. On a POSIX system the keyboard is standard input: a terminal, or a pipe or a file
// whose bytes are the key presses. On Windows it is the console's keyboard whenever the process
// has a console, whatever standard input is (as the run-time's _kbhit and _getch read it); only a
// process with no console takes the bytes of standard input as its key presses. A game that is
// behind the shell (see console_frame_start) has none waiting. Keys typed at a terminal faster than
// the game takes them wait in order, up to a few thousand; those beyond are dropped.
bool console_byte_ready();
// The next key press as one byte, 0 to 255; console_no_byte when none came after all, or
// console_input_ended once the input has ended or failed. Only after console_byte_ready said yes.
constexpr int console_no_byte = -1;
constexpr int console_input_ended = -2;
int console_read_byte();

// The pause between two frames: 40 ms, 25 frames a second, without using the processor.
void console_frame_pause();
