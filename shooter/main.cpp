#include "arguments.h"
#include "game.h"

namespace {

const program_help help = {
    "Play a console shooting game: steer a plane and shoot the enemy coming down",
    "Reads single key presses, without Enter: a left, d right, w up, s down, and\n"
    "space fires (lower case only). A hit on the enemy's centre scores a point.\n"
    "Draws the playfield, the score and the help lines in Chinese, in place, in a\n"
    "terminal of at least 41 columns and 26 lines (or 30 columns and 27 lines).\n"
    "Written to a pipe or a file, or to a terminal that cannot place the cursor,\n"
    "the frames follow one another; from a pipe or a file, each byte read is a key\n"
    "press. shooter and shooter2 are two builds of the same game.\n",
    "  1  the output could not be written, or an argument is not understood; a\n"
    "     message says which\n"
    "Otherwise there is none: the game never ends by itself. Ctrl-C ends it, and\n"
    "the terminal is given back as it was.\n",
    "  $ " PROGRAM_NAME "\n"
    "  starts the game in this terminal\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_program(PROGRAM_NAME, argc, argv, help);
    play();
}
