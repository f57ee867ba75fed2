#pragma once

// Expected game frames, drawn by the tests themselves: an empty field written out row by row,
// with literal pictures of the plane, the enemy and the bullet laid over it.

#include <string>
#include <vector>

using field = std::vector<std::string>; // rows 1 to 20, 30 characters each

field empty_field();
// Lays `picture` over `f` with its top left character at `row`, `column` (counted from 1 as the
// game shows them); blanks in the picture are transparent, cells off the field are dropped.
void stamp(field& f, int row, int column, const std::vector<std::string>& picture);
void plane_at(field& f, int row, int column);  // by the plane's centre
void enemy_at(field& f, int row, int column);  // by the enemy's centre
void bullet_at(field& f, int row, int column); // the bullet's cell

// One whole frame as a pipe receives it: the field, the score line and the two help lines,
// texts in GBK, or in UTF-8 when `utf8`.
std::string frame_text(const field& f, int score, bool utf8 = false);

struct sprites {
    int plane_row, plane_column;
    int enemy_row, enemy_column;
    int bullet_row, bullet_column; // row 0: none
    int score;
};
// Bullet first, then the plane, then the enemy: the game's own covering order.
std::string frame_of(const sprites& s);
