#include "game.h"

#include "console.h"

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
