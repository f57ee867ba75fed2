#include "game.h"

int main() {
    play();
}
