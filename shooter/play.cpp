#include "game.h"

#include "console.h"

#include <cstdio>
#include <cstdlib>

const char* program_name = "shooter";

game_hooks hooks = {key_waiting, take_key, console_frame_pause};

namespace {

// The error line as console tools give it: "name: what is wrong".
void report_error(const char* what) {
    std::fprintf(stderr, "%s: %s\n", program_name, what);
}

} // namespace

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
    for (;;) {
        HideCursor();
        startMap();
        show();
        updateWithoutInput();
        updateWithInput();
    }
}
