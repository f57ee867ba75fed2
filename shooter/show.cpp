#include "game.h"

#include "console.h"
#include "consoletext.h"
#include "output.h"
#include "program.h"
#include "texts.h"

#include <cstdlib>

std::string pending_frame;

namespace {

// The line drawn in place of the frame, or empty while the frames are drawn.
std::string line_shown;

// Codes outside the table write nothing, as the cell has no picture.
void draw_cell(std::string& out, int code) {
    static const char pictures[] = {' ', '*', '#', '~', '|', '|'};
    if (code >= 0 && code < static_cast<int>(sizeof pictures))
        out += pictures[code];
}

} // namespace

void HideCursor() {
    console_hide_cursor(pending_frame);
}

void gotoxy(int x, int y) {
    console_move_to(pending_frame, x, y);
}

void draw_playfield(std::string& out) {
    for (int i = 1; i <= high; ++i) {
        for (int j = 1; j <= width; ++j)
            draw_cell(out, map[i][j]);
        out += '\n';
    }
}

namespace {

void draw_frame(std::string& out) {
    draw_playfield(out);
    out += '\n';
    out += console_bytes(score_label);
    out += std::to_string(score);
    out += "\n\n";
    out += console_bytes(keys_help);
    out += '\n';
    out += console_bytes(fire_help);
    out += '\n';
}

// A terminal too small would scroll at every frame: it gets this line, plain ASCII for any
// encoding, or "" when the frame fits. A frame is 25 lines, and its last line end needs a 26th;
// its help line is 41 columns where the Chinese shows, and wraps onto a 27th line in 30 to 40.
// Where it does not show (the C locale on a UTF-8 terminal), only the field's 30 are sure.
std::string size_line(const console_screen& screen) {
    if (screen.columns == 0 || screen.lines == 0)
        return ""; // a size not known: drawn as ever
    const bool readable = console_shows_chinese();
    const bool fits = readable ? (screen.columns >= 41 && screen.lines >= 26) ||
                                     (screen.columns >= 30 && screen.lines >= 27)
                               : screen.columns >= 30 && screen.lines >= 26;
    if (fits)
        return "";
    return "the window is " + std::to_string(screen.columns) + "x" + std::to_string(screen.lines) +
           "; the game needs " + (readable ? "41x26" : "30x26");
}

} // namespace

// Composed whole and written at once, so that a terminal never shows half a frame. The screen is
// cleared only when disturbed or when the line and the frame change places; the line is drawn
// once, while the game plays on unseen.
void show() {
    const console_screen screen = console_frame_start();
    if (screen.out_of_reach)
        end_out_of_reach();
    const std::string line = size_line(screen);
    if (!screen.disturbed && !line.empty() && line == line_shown) {
        pending_frame.clear();
        return;
    }
    if (screen.disturbed || line != line_shown)
        console_clear_screen(pending_frame);
    line_shown = line;
    gotoxy(0, 0);
    if (line.empty())
        draw_frame(pending_frame);
    else
        pending_frame += line + '\n'; // what the shell writes after the game starts a line
    if (!console_write_frame(pending_frame))
        end_on_write_error();
    pending_frame.clear();
}

void play_frame() {
    HideCursor();
    startMap();
    show();
    updateWithoutInput();
    updateWithInput();
}

void play() {
    console_enter_game_mode();
    starup();
    for (;;)
        play_frame();
}

// Nobody sees the frames any more, and a game with no end of its own would write them for ever.
// The terminal comes back first, so that the error line reaches it as itself again.
void end_on_write_error() {
    console_leave_game_mode();
    std::exit(output_failed());
}

// A game that nobody can see, stop or bring back would play on unseen for ever; it ends, the
// terminal given back first, as at a write error.
void end_out_of_reach() {
    console_leave_game_mode();
    report_error("behind the shell with no job control to bring it back");
    std::exit(1);
}
