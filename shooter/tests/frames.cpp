/*
 * Builds the text of an expected frame without calling the game's drawing code. frame_of() lays
 * the sprites over an empty field, each through stamp(), and frame_text() adds line ends, score
 * and help. Later stamps overwrite earlier ones.
 */
#include "frames.h"

field empty_field() {
    field f(19, "|                            |");
    f.push_back("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
    return f;
}

void stamp(field& f, int row, int column, const std::vector<std::string>& picture) {
    for (std::size_t i = 0; i < picture.size(); ++i) {
        for (std::size_t j = 0; j < picture[i].size(); ++j) {
            int r = row + static_cast<int>(i), c = column + static_cast<int>(j);
            // Clips cell by cell, so a sprite partly off the field keeps the rest: a plane centred
            // on column 1 starts at column -1 and loses its two left wing cells.
            if (picture[i][j] != ' ' && r >= 1 && r <= 20 && c >= 1 && c <= 30)
                f[r - 1][c - 1] = picture[i][j];
        }
    }
}

void plane_at(field& f, int row, int column) {
    // The centre is the picture's second row and third column, hence the offsets 1 and 2.
    stamp(f, row - 1, column - 2,
          {"  *  ", //
           "*****", //
           " * * "});
}

void enemy_at(field& f, int row, int column) {
    stamp(f, row - 1, column - 1,
          {"# #", //
           " # "});
}

void bullet_at(field& f, int row, int column) {
    stamp(f, row, column, {"|"});
}

std::string frame_text(const field& f, int score, bool utf8) {
    std::string out;
    for (const std::string& row : f)
        out += row + "\n";
    out += "\n";
    // The GBK bytes are escaped because the literals beside them are UTF-8.
    out += utf8 ? "你的得分:" : "\xc4\xe3\xb5\xc4\xb5\xc3\xb7\xd6:";
    out += std::to_string(score) + "\n\n";
    out += utf8 ? "操作说明: ASDW分别操作 左下右上四个的移动"
                : "\xb2\xd9\xd7\xf7\xcb\xb5\xc3\xf7: ASDW\xb7\xd6\xb1\xf0\xb2\xd9\xd7\xf7 "
                  "\xd7\xf3\xcf\xc2\xd3\xd2\xc9\xcf\xcb\xc4\xb8\xf6\xb5\xc4\xd2\xc6\xb6\xaf";
    out += "\n";
    out += utf8 ? "**空格是发出子弹**"
                : "**\xbf\xd5\xb8\xf1\xca\xc7\xb7\xa2\xb3\xf6\xd7\xd3\xb5\xaf**";
    out += "\n";
    return out;
}

std::string frame_of(const sprites& s) {
    field f = empty_field();
    if (s.bullet_row != 0)
        bullet_at(f, s.bullet_row, s.bullet_column);
    plane_at(f, s.plane_row, s.plane_column);
    enemy_at(f, s.enemy_row, s.enemy_column);
    return frame_text(f, s.score);
}
