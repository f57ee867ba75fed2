#include "game.h"

#include <cstdlib>

namespace {

void send_enemy_to_top() {
    enemy_x = 0;
    enemy_y = std::rand() % width;
}

} // namespace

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
