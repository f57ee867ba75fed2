#include "game.h"

#include "console.h"
#include "outputstatus.h"

#include <cerrno>
#include <cstdlib>

// Nobody sees the frames any more, and a game with no end of its own would go on writing them
// for ever. The terminal comes back first, so that the error line reaches a terminal that is
// itself again; the reason is taken before, since giving the terminal back makes calls of its
// own.
void end_on_write_error() {
    int error = errno;
    console_leave_game_mode();
    std::exit(output_failed(error));
}
