#include "game.h"

#include "console.h"

game_hooks hooks = {key_waiting, take_key, console_frame_pause};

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
