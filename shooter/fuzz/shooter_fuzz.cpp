// Property: whatever keys arrive, frame after frame, every shown cell of the grid holds what the
// state puts there (wall, border, bullet, plane, enemy, each covering the ones before it) and is
// drawn as its picture, twenty rows of thirty; the enemy stays in its rows and columns and the
// score rises by at most one a frame. AddressSanitizer watches every write to the grid, however
// far the keys take the plane.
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

// The code a shown cell must hold, worked out from the state alone.
int expected_cell(int row, int column) {
    if (enemy_covers(row, column))
        return cell_enemy;
    if (plane_covers(row, column))
        return cell_plane;
    if (covers(row, column, bullet_x, bullet_y))
        return cell_bullet;
    if (row == high)
        return cell_border;
    return column == 1 || column == width ? cell_wall : cell_empty;
}

void check_frame() {
    static const char pictures[] = {' ', '*', '#', '~', '|', '|'};
    std::string drawn;
    draw_playfield(drawn);
    if (drawn.size() != static_cast<std::size_t>(high * (width + 1)))
        std::abort();
    for (int i = 1; i <= high; ++i) {
        for (int j = 1; j <= width; ++j) {
            int code = expected_cell(i, j);
            if (map[i][j] != code || drawn[(i - 1) * (width + 1) + (j - 1)] != pictures[code])
                std::abort();
        }
        if (drawn[(i - 1) * (width + 1) + width] != '\n')
            std::abort();
    }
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
