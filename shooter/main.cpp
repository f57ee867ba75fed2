#include "game.h"
#include "program.h"

int main() {
    set_program_name(PROGRAM_NAME);
    play();
}
