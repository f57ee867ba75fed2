#include "game.h"

#include "console.h"
#include "program.h"

#include <cstdlib>

game_hooks hooks = {key_waiting, take_key, console_frame_pause};

void play_frame() {
    HideCursor();
    startMap();
    show();
    updateWithoutInput();
    updateWithInput();
}

// Nobody sees the frames any more, and a game with no end of its own would go on writing them
// for ever. The terminal comes back first, so that the error line reaches a terminal that is
// itself again.
void end_on_write_error() {
    console_leave_game_mode();
    report_error("write error on standard output");
    std::exit(1);
}

void play() {
    console_enter_game_mode();
    starup();
    for (;;)
        play_frame();
}
