#include "game.h"

int main() {
    program_name = PROGRAM_NAME;
    play();
}
