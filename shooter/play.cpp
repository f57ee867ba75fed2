/*
 * Runs the game: set-up once, then endless frames, each drawn before the state advances.
 */
#include "game.h"

#include "console.h"

game_hooks hooks = {key_waiting, take_key, console_frame_pause};

void play_frame() {
    HideCursor();
    startMap();
    show();
    updateWithoutInput();
    updateWithInput();
}

void play() {
    console_enter_game_mode();
    starup();
    for (;;)
        play_frame();
}
