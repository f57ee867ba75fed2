#include "arguments.h"
#include "game.h"

namespace {

const program_help help = {
    "Play a console shooting game: steer a plane and shoot the enemy coming down",
    "Reads single key presses, without Enter: a left, d right, w up, s down, and\n"
    "space fires (lower case only). A hit on the enemy's centre scores a point.\n"
    "Draws the playfield, the score and the help lines in Chinese, in place, in a\n"
    "terminal of at least 30 columns and 25 lines. Written to a pipe or a file,\n"
    "the frames follow one another, and each byte read is a key press. shooter\n"
    "and shooter2 are two builds of the same game.\n",
    "  1  an argument is not understood; the game does not start\n"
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
