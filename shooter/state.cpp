#include "game.h"

int map[grid_size][grid_size];
int high;
int width;
int position_x;
int position_y;
int bullet_x;
int bullet_y;
int enemy_x;
int enemy_y;
int score;
std::int64_t speed;

namespace {

// The keys do not bound the plane and the enemy's arms reach left of column 0, so a sprite cell
// may lie off the grid. Such a cell is never a shown one, so dropping it changes no frame.
void put(int row, int column, int code) {
    if (row < 0 || row >= grid_size || column < 0 || column >= grid_size)
        return;
    map[row][column] = code;
}

void put_field() {
    for (int i = 1; i <= high - 1; ++i) {
        map[i][1] = cell_wall;
        for (int j = 2; j <= width - 1; ++j)
            map[i][j] = cell_empty;
        map[i][width] = cell_wall;
    }
    for (int j = 1; j <= width; ++j)
        map[high][j] = cell_border;
}

void put_plane(int r, int c) {
    put(r - 1, c, cell_plane);
    for (int j = c - 2; j <= c + 2; ++j)
        put(r, j, cell_plane);
    put(r + 1, c - 1, cell_plane);
    put(r + 1, c + 1, cell_plane);
}

void put_enemy(int r, int c) {
    put(r, c, cell_enemy);
    put(r - 1, c - 1, cell_enemy);
    put(r - 1, c + 1, cell_enemy);
}

} // namespace

void starup() {
    high = 20;
    width = 30;
    position_x = high / 2;
    position_y = width / 2;
    bullet_x = 0;
    bullet_y = position_y;
    enemy_x = 2;
    enemy_y = position_y - 1;
    score = 0;
}

// Later writes cover earlier ones: the plane covers the bullet it has just fired, the enemy
// covers the plane.
void startMap() {
    put_field();
    put(bullet_x, bullet_y, cell_bullet);
    put_plane(position_x, position_y);
    put_enemy(enemy_x, enemy_y);
}
