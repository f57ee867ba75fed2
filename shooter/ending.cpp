#include "game.h"

#include "console.h"
#include "program.h"

#include <cstdlib>

// Nobody sees the frames any more, and a game with no end of its own would go on writing them
// for ever. The terminal comes back first, so that the error line reaches a terminal that is
// itself again.
void end_on_write_error() {
    console_leave_game_mode();
    report_error("write error on standard output");
    std::exit(1);
}
