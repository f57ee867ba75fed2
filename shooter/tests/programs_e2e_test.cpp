#include "program_cases.h"

// The game's two builds in the cases every program must pass. The game never ends: its example's
// first rows, and no end.
std::vector<program_case> family_programs() {
    program_case game("shooter");
    game.kind = never_ends;
    game.input = "a d w s ";
    game.help_word = "Ctrl-C";
    game.environment = "LC_ALL, LC_CTYPE, LANG TERM";
    game.example_begins = "|           # #              |\n"
                          "|            #               |\n";
    program_case second = game;
    second.program = "shooter2";
    return {game, second};
}
