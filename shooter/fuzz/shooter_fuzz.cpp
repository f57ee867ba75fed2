// Property: whatever keys arrive, every shown cell holds what the state puts there and is drawn
// as its picture; the enemy stays in its rows and columns and the score rises by at most one a
// frame. AddressSanitizer watches every write to the grid, however far the keys take the plane.
// The pictures are written out here, not taken from the game, so that a wrong one is found.
#include "game.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int frames_per_input = 2000;

const std::uint8_t* keys = nullptr;
std::size_t key_count = 0;
std::size_t next_key = 0;

bool scripted_key_waiting() {
    return next_key < key_count;
}

int scripted_take_key() {
    return keys[next_key++];
}

void no_pause() {}

// The cells' codes and what each is drawn as: 0 a blank, 1 the plane "*", 2 the enemy "#", 3 the
// bottom border "~", 4 a side wall and 5 the bullet, both "|". Any other code draws nothing.
enum table_code {
    blank_cell = 0,
    plane_cell = 1,
    enemy_cell = 2,
    border_cell = 3,
    wall_cell = 4,
    bullet_cell = 5
};
const char table_pictures[] = {' ', '*', '#', '~', '|', '|'};
constexpr int table_codes = 6;

bool covers(int row, int column, int r, int c) {
    return row == r && column == c;
}

bool plane_covers(int row, int column) {
    int r = position_x, c = position_y;
    return covers(row, column, r - 1, c) || (row == r && column >= c - 2 && column <= c + 2) ||
           covers(row, column, r + 1, c - 1) || covers(row, column, r + 1, c + 1);
}

bool enemy_covers(int row, int column) {
    int r = enemy_x, c = enemy_y;
    return covers(row, column, r, c) || covers(row, column, r - 1, c - 1) ||
           covers(row, column, r - 1, c + 1);
}

// The code a shown cell must hold, worked out from the state alone: the enemy covers the plane,
// which covers the bullet, which covers the field.
int expected_cell(int row, int column) {
    if (enemy_covers(row, column))
        return enemy_cell;
    if (plane_covers(row, column))
        return plane_cell;
    if (covers(row, column, bullet_x, bullet_y))
        return bullet_cell;
    if (row == high)
        return border_cell;
    return column == 1 || column == width ? wall_cell : blank_cell;
}

void check_frame() {
    std::string drawn;
    draw_playfield(drawn);
    if (drawn.size() != static_cast<std::size_t>(high * (width + 1)))
        std::abort();
    for (int i = 1; i <= high; ++i) {
        for (int j = 1; j <= width; ++j) {
            int code = expected_cell(i, j);
            if (map[i][j] != code || drawn[(i - 1) * (width + 1) + (j - 1)] != table_pictures[code])
                std::abort();
        }
        if (drawn[(i - 1) * (width + 1) + width] != '\n')
            std::abort();
    }
}

// The first row filled with codes made from the input's bytes, -8 to 8, the table's and others
// on either side of it (nearly every input holds some of each): it must be drawn as the table
// says, each code without a picture leaving nothing.
void check_pictures(const std::uint8_t* data, std::size_t size) {
    std::string expected;
    for (int j = 1; j <= width; ++j) {
        int code = size == 0 ? 0 : static_cast<signed char>(data[(j - 1) % size]) % 9;
        map[1][j] = code;
        if (code >= 0 && code < table_codes)
            expected += table_pictures[code];
    }
    std::string drawn;
    draw_playfield(drawn);
    if (drawn.compare(0, expected.size() + 1, expected + "\n") != 0)
        std::abort();
}

void check_step(int score_before) {
    if (score < score_before || score > score_before + 1)
        std::abort();
    if (enemy_x < 1 || enemy_x > high + 1 || enemy_y < 0 || enemy_y >= width)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keys = data;
    key_count = size;
    next_key = 0;
    std::memset(map, 0, sizeof map);
    speed = 0;
    std::srand(1); // every input replays alike
    hooks = {scripted_key_waiting, scripted_take_key, no_pause};
    starup();
    check_pictures(data, size);
    for (int frame = 0; frame < frames_per_input; ++frame) {
        startMap();
        check_frame();
        int score_before = score;
        updateWithoutInput();
        check_step(score_before);
        updateWithInput();
    }
    return 0;
}
