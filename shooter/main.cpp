/*
 * Hands the command line and the help text to the start-up call, then gives control to the frame
 * loop for the rest of the process's life.
 */
#include "arguments.h"
#include "game.h"
#include "program_summary.h"

namespace {

// The values go by position, and the compiler does not check the names in the comments, so keep
// the order. The terminal sizes quoted here repeat the limits in size_line (41x26, or 30x27 where
// the help line wraps); change both together.
const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads single key presses, without Enter: a left, d right, w up, s down, and\n"
    "space fires (lower case only). A hit on the enemy's centre scores a point.\n"
    "Draws the playfield, the score and the help lines in Chinese, in place, in a\n"
    "terminal of at least 41 columns and 26 lines (or 30 columns and 27 lines).\n"
    "On Linux, a smaller terminal gets one line that says the size needed, and the\n"
    "game plays on unseen until the terminal is large enough; behind the shell\n"
    "(after bg, or started with &) the game stops until fg brings it back.\n"
    "Written to a pipe or a file, or to a terminal that cannot place the cursor,\n"
    "the frames follow one another. With no keyboard to read (on Linux, standard\n"
    "input is not a terminal; on Windows, there is no console), each byte of\n"
    "standard input is a key press. shooter and shooter2 are two builds of the\n"
    "same game.\n",
    /*statuses*/
    "  1  the output could not be written, memory ran out, the game was behind\n"
    "     the shell where nothing could bring it back (its shell had ended),\n",
    /*status_note*/
    "Otherwise there is none: the game never ends by itself. Ctrl-C, or any other\n"
    "way of ending a program, ends it, and the terminal is given back as it was.\n",
    /*environment*/
    "  LC_ALL, LC_CTYPE, LANG  the first of them that is set names the locale: on\n"
    "                          a Linux terminal whose locale is UTF-8 the score\n"
    "                          and help lines are UTF-8, everywhere else GBK\n"
    "  TERM                    unset, empty or dumb, on Linux: the terminal cannot\n"
    "                          place the cursor, and the frames follow one another\n",
    /*example*/ PROGRAM_NAME,
    /*example_cmd*/ PROGRAM_NAME,
    /*result*/ "  starts the game in this terminal; Ctrl-C ends it\n",
};

} // namespace

int main(int argc, char* argv[]) {
    // Comes before play, which is what puts the terminal into game mode, so an exit from here has
    // no game mode to undo.
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    // Declared noreturn, so no status is returned here; the game's own endings call std::exit from
    // inside the loop.
    play();
}
