#include "game.h"

#include "console.h"

#include <cstdlib>

namespace {

// A byte read ahead to answer "is a key waiting", kept until the frame that takes it.
int pending_key = console_no_byte;
bool input_ended = false;

void send_enemy_to_top() {
    enemy_x = 0;
    enemy_y = std::rand() % width;
}

} // namespace

game_hooks hooks = {key_waiting, take_key, console_frame_pause};

// The bullet moves and is tested before the enemy falls, so the two close in by two rows a
// step: an odd distance meets, an even one passes through.
void updateWithoutInput() {
    if (bullet_x > 0)
        --bullet_x;
    if (bullet_x == enemy_x && bullet_y == enemy_y) {
        ++score;
        send_enemy_to_top();
        bullet_x = 0;
    }
    if (enemy_x > high)
        send_enemy_to_top();
    if (speed == 1)
        hooks.frame_pause();
    // The design's own three lines, kept as it wrote them. Nothing reads speed between the two
    // stores, so the first has no effect; the second makes every later step pause.
    speed = 0;
    ++enemy_x;
    speed = 1;
}

// One byte a frame. Only the four lower-case letters and the space act: the prefix byte of a
// two-byte key and the cursor keys' codes fall through every test.
void updateWithInput() {
    if (!hooks.key_waiting())
        return;
    int key = hooks.take_key();
    if (key == 'a')
        --position_y;
    if (key == 's')
        ++position_x;
    if (key == 'd')
        ++position_y;
    if (key == 'w')
        --position_x;
    if (key == ' ') {
        bullet_x = position_x - 1;
        bullet_y = position_y;
    }
}

bool key_waiting() {
    if (pending_key < 0 && !input_ended && console_byte_ready()) {
        int byte = console_read_byte();
        if (byte == console_input_ended)
            input_ended = true;
        else
            pending_key = byte;
    }
    return pending_key >= 0;
}

int take_key() {
    int key = pending_key;
    pending_key = console_no_byte;
    return key;
}
