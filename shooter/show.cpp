#include "game.h"

#include "console.h"
#include "output.h"
#include "texts.h"

#include <cstdlib>
#include <iostream>

std::string pending_frame;

namespace {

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

// The frame is composed whole and written at once: a terminal then never shows half of one.
void show() {
    gotoxy(0, 0);
    draw_playfield(pending_frame);
    pending_frame += '\n';
    pending_frame += console_bytes(score_label);
    pending_frame += std::to_string(score);
    pending_frame += "\n\n";
    pending_frame += console_bytes(keys_help);
    pending_frame += '\n';
    pending_frame += console_bytes(fire_help);
    pending_frame += '\n';
    if (!(std::cout << pending_frame).flush())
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

// Nobody sees the frames any more, and a game with no end of its own would go on writing them
// for ever. The terminal comes back first, so that the error line reaches a terminal that is
// itself again.
void end_on_write_error() {
    console_leave_game_mode();
    std::exit(output_failed());
}
