#include "console.h"
#include "frames.h"
#include "game.h"
#include "key_queue.h"
#include "texts.h"

#include "text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A scripted keyboard and a pause that only counts, so the steps run at full speed and their
// use of the outside world can be checked.
std::string script;
// Index of the next unread byte of script. It has to go back to 0 whenever script is replaced, or
// the new bytes are skipped.
std::size_t script_next = 0;
int keys_taken = 0;
int pauses = 0;

bool scripted_key_waiting() {
    return script_next < script.size();
}

// Reads without a bounds check, so it may be called only after scripted_key_waiting has returned
// true. The cast keeps bytes from 0x80 up positive: 0xE0 arrives as 224, not as -32 where char is
// signed.
int scripted_take_key() {
    ++keys_taken;
    return static_cast<unsigned char>(script[script_next++]);
}

void counted_pause() {
    ++pauses;
}

// A field row is 30 characters for columns 1 to 30, so column c is at index c - 1 and the walls
// stand in columns 1 and 30.
const std::string wall_row = "|                            |";

// Fixture for the tests that touch the game's globals. The aliases of it further down give each
// group of tests its own suite name while they share this one class.
class Game : public ::testing::Test {
  protected:
    // The globals outlive a test, so whatever a test may have changed is put back here. Some tests
    // read map cells directly and would see leftovers if the map were not cleared, and speed must
    // be 0 for the first step to run without a pause.
    void SetUp() override {
        std::memset(map, 0, sizeof map);
        speed = 0;
        starup();
        script.clear();
        script_next = 0;
        keys_taken = 0;
        pauses = 0;
        hooks = {scripted_key_waiting, scripted_take_key, counted_pause};
        // The tests that expect the enemy to return in column 13 and then 16 depend on this seed
        // and on the C library's rand, so an extra rand call before them would shift those
        // columns.
        std::srand(1); // the sequence an unseeded run gets
    }

    // Rebuilds the map from the current positions, then draws it and splits the text at each
    // newline. Element 0 is row 1 of the field. Text after the last newline would be left out.
    // Because startMap runs first, cells a test wrote into the map by hand do not survive this
    // call.
    static std::vector<std::string> shown() {
        startMap();
        std::string out;
        draw_playfield(out);
        std::vector<std::string> rows;
        for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos;
             start = end + 1)
            rows.push_back(out.substr(start, end - start));
        return rows;
    }

    static void steps(int n) {
        for (int i = 0; i < n; ++i)
            updateWithoutInput();
    }
};

using ShooterStartMap = Game;

// Fixes the shape of each sprite around its position. The plane at row 10, column 15 has its nose
// one row above, wings two columns to each side, and tail one row below. The enemy at row 2,
// column 14 has its arms one row above the centre, in columns 13 and 15.
TEST_F(ShooterStartMap, FirstFrameShowsThePlaneTheEnemyTheWallsAndTheBorder) {
    const std::vector<std::string> expected = {
        "|           # #              |", // enemy's arms
        "|            #               |", // enemy's centre, row 2 column 14
        "|                            |", "|                            |",
        "|                            |", "|                            |",
        "|                            |", "|                            |",
        "|             *              |", // nose, column 15
        "|           *****            |", // wings, columns 13 to 17
        "|            * *             |", // tail, columns 14 and 16
        "|                            |", "|                            |",
        "|                            |", "|                            |",
        "|                            |", "|                            |",
        "|                            |", "|                            |",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    };
    EXPECT_EQ(shown(), expected);
    // Row 0 belongs to the map but is not drawn, so an idle bullet can be written there like any
    // other without appearing on the screen.
    EXPECT_EQ(map[0][15], cell_bullet) << "the idle bullet sits in the unseen row 0";
}

// A position in map coordinates. Rows grow downwards, and negative values are allowed because
// sprites may leave the grid.
struct spot {
    int row, column;
};

// One arrangement of the three sprites, with just the rows worth checking. Row numbers count from
// 1, as in the map.
struct overlap_case {
    const char* what;
    spot plane, bullet, enemy;
    std::vector<std::pair<int, std::string>> rows; // row number, what it shows
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in
// failure messages.
void PrintTo(const overlap_case& c, std::ostream* os) {
    *os << c.what;
}

// In the game's globals the x part is the row and the y part is the column, the reverse of the
// usual reading.
void place(spot plane, spot bullet, spot enemy) {
    position_x = plane.row;
    position_y = plane.column;
    bullet_x = bullet.row;
    bullet_y = bullet.column;
    enemy_x = enemy.row;
    enemy_y = enemy.column;
}

class ShooterStartMapOverlap : public Game, public ::testing::WithParamInterface<overlap_case> {};

// The cases pin the order of drawing: the bullet goes under both the plane's nose and the enemy's
// centre, and the enemy goes over the plane, the walls and the bottom border.
TEST_P(ShooterStartMapOverlap, LaterSpritesCoverEarlierCells) {
    const overlap_case& c = GetParam();
    place(c.plane, c.bullet, c.enemy);
    std::vector<std::string> rows = shown();
    // Must stop the test on failure, because the loop below indexes up to rows[19].
    ASSERT_EQ(rows.size(), 20u);
    for (const auto& [row, text] : c.rows)
        EXPECT_EQ(rows[row - 1], text) << c.what << ", row " << row;
}

const spot start = {10, 15};
// Row 0 is the idle state, so the bullet leaves no mark in the drawn rows.
const spot no_bullet = {0, 15};

// clang-format off
const overlap_case overlap_cases[] = {
    {"enemy centre on the bottom row", start, no_bullet, {20, 14},
     {{19, "|           # #              |"},
      {20, "~~~~~~~~~~~~~#~~~~~~~~~~~~~~~~"}}},
    {"enemy one row below the field: only its arms show", start, no_bullet, {21, 14},
     {{19, wall_row},
      {20, "~~~~~~~~~~~~#~#~~~~~~~~~~~~~~~"}}},
    {"enemy below the field in column 0", start, no_bullet, {21, 0},
     {{20, "#~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"}}},
    {"enemy in column 0 shows its right arm over the wall", start, no_bullet, {5, 0},
     {{4, "#                            |"},
      {5, wall_row}}},
    {"enemy over the plane", start, no_bullet, {10, 15},
     {{9, "|            #*#             |"},
      {10, "|           **#**            |"}}},
    {"a bullet just fired is under the nose", start, {9, 15}, {2, 14},
     {{8, wall_row},
      {9, "|             *              |"}}},
    {"a bullet in flight", start, {5, 15}, {2, 14},
     {{5, "|             |              |"},
      {9, "|             *              |"}}},
    {"a bullet on the enemy's centre is covered", start, {6, 20}, {6, 20},
     {{5, "|                 # #        |"},
      {6, "|                  #         |"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ShooterStartMapOverlap, ::testing::ValuesIn(overlap_cases),
                         [](const auto& case_info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used instead of the description with its spaces.
                             return "case" + std::to_string(case_info.index);
                         });

// Positions at which no part of any sprite falls on a drawn cell. Some lie far away and some just
// past the edge: a plane in row 101 has its nose in row 100, one beyond the last row, 99.
struct off_grid_case {
    spot plane, bullet, enemy;
};

void PrintTo(const off_grid_case& c, std::ostream* os) {
    *os << "plane " << c.plane.row << "," << c.plane.column << " bullet " << c.bullet.row << ","
        << c.bullet.column << " enemy " << c.enemy.row << "," << c.enemy.column;
}

class ShooterStartMapOffGrid : public Game, public ::testing::WithParamInterface<off_grid_case> {};

// Under the sanitizers a cell written outside the grid is a reported error; without them, the
// neighbouring state or the shown field would change.
TEST_P(ShooterStartMapOffGrid, CellsOutsideTheGridAreDropped) {
    const off_grid_case& c = GetParam();
    place(c.plane, c.bullet, c.enemy);
    EXPECT_EQ(shown(), empty_field());
    // These globals are compared because a write past the map could land in them.
    EXPECT_EQ(high, 20);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(position_x, c.plane.row);
    EXPECT_EQ(score, 0);
}

// clang-format off
const off_grid_case off_grid_cases[] = {
    {{-50, -50}, {-3, 15}, {0, -1}},
    {{150, 150}, {0, 150}, {200, 0}},
    {{-1, 200}, {0, -7}, {-5, -5}},
    {{1000000, -1000000}, {-2, -2}, {0, 100}},
    {{101, 15}, {0, 99}, {101, 99}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ShooterStartMapOffGrid, ::testing::ValuesIn(off_grid_cases));

// Clipping works cell by cell, not sprite by sprite. The plane at row 99, column 99 keeps its nose
// and the wing cells in columns 97 to 99, while the other wing cells and the tail in row 100 are
// dropped. The cells expected to be 0 are those a flat 100 by 100 index would reach by wrapping.
TEST_F(ShooterStartMap, ASpritePartlyOffTheGridKeepsItsCellsInside) {
    position_x = 99;
    position_y = 99;
    enemy_x = 50;
    enemy_y = 99; // right arm in column 100: would be column 0 of row 50 in a flat array
    startMap();
    EXPECT_EQ(map[98][99], cell_plane);
    EXPECT_EQ(map[99][97], cell_plane);
    EXPECT_EQ(map[99][98], cell_plane);
    EXPECT_EQ(map[99][99], cell_plane);
    EXPECT_EQ(map[50][99], cell_enemy);
    EXPECT_EQ(map[49][98], cell_enemy);
    EXPECT_EQ(map[50][0], 0);
    EXPECT_EQ(map[51][0], 0);

    position_x = 50;
    position_y = 100; // wings reach columns 100 and 101
    startMap();
    EXPECT_EQ(map[50][98], cell_plane);
    EXPECT_EQ(map[51][0], 0);
    EXPECT_EQ(map[51][1], 0);
    // The tail's right cell is at row 51, column 101; as a flat index that is 5201, which is row
    // 52, column 1.
    EXPECT_EQ(map[52][1], 0);

    enemy_x = 60;
    enemy_y = 0; // left arm in column -1: would be column 99 of row 58 in a flat array
    startMap();
    EXPECT_EQ(map[60][0], cell_enemy);
    EXPECT_EQ(map[59][1], cell_enemy);
    EXPECT_EQ(map[58][99], 0);
}

// Fills row 1 by hand and calls draw_playfield directly, since startMap would overwrite it. Of the
// eight codes five draw a character and three add nothing, not even a space, so the line shrinks
// from 30 characters to 5 + 22 = 27.
TEST_F(ShooterStartMap, CellsWithoutAPictureWriteNothing) {
    for (int j = 1; j <= 30; ++j)
        map[1][j] = cell_empty;
    const int codes[] = {1, 2, 3, 4, 5, 6, -1, 100};
    for (int j = 0; j < 8; ++j)
        map[1][j + 1] = codes[j];
    std::string out;
    draw_playfield(out);
    EXPECT_EQ(out.substr(0, out.find('\n')), "*#~||" + std::string(22, ' '));
}

using ShooterUpdateWithoutInput = Game;

// The enemy moves one row on every step, paused or not: from 2 to 3 on the first, then to 6 after
// three more. The pause count trails the step count by one.
TEST_F(ShooterUpdateWithoutInput, OnlyTheFirstStepRunsWithoutThePause) {
    steps(1);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(enemy_x, 3);
    EXPECT_EQ(speed, 1);
    steps(3);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(enemy_x, 6);
}

// d: rows from the enemy's centre down to the bullet, with the bullet in the enemy's column.
class ShooterHitDistance : public Game, public ::testing::WithParamInterface<int> {};

// Bullet and enemy each move one row towards the other, so the gap shrinks by 2 a step and a hit
// needs a step that starts with a gap of 1. For d = 3 the gap goes 3, 1 and the second step
// scores, (3 + 1) / 2 = 2. For d = 4 it goes 4, 2, 0, -2 and never is 1. A gap of zero or less at
// the start does not score either.
TEST_P(ShooterHitDistance, AnOddDistanceHitsAndAnEvenOnePassesThrough) {
    const int d = GetParam();
    enemy_x = 3;
    enemy_y = 20;
    bullet_x = 3 + d;
    bullet_y = 20;
    int hit_step = 0;
    // Stops at the first hit, so the checks after the loop see the state that very step left
    // behind. Twelve steps are more than enough, as the longest odd distance, 9, hits on step 5.
    for (int step = 1; step <= 12 && hit_step == 0; ++step) {
        steps(1);
        if (score == 1)
            hit_step = step;
        if (d > 0 && d % 2 == 0 && step == d / 2) {
            EXPECT_EQ(bullet_x, enemy_x) << "the enemy lands on the bullet's cell";
        }
        if (d > 0 && d % 2 == 0 && step == d / 2 + 1) {
            EXPECT_EQ(bullet_x, enemy_x - 2) << "the bullet comes out above the enemy";
        }
    }
    if (d > 0 && d % 2 == 1) {
        EXPECT_EQ(hit_step, (d + 1) / 2);
        EXPECT_EQ(bullet_x, 0) << "the bullet is used up";
        EXPECT_EQ(enemy_x, 1) << "the enemy is back at the top";
        EXPECT_EQ(enemy_y, 13) << "first column of the C run-time's unseeded sequence";
    } else {
        EXPECT_EQ(hit_step, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, ShooterHitDistance,
                         ::testing::Values(-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9));

// A hit needs the bullet in the enemy's own column. In the first step the rows are one apart but
// the columns are 10 and 11, so the bullet just moves on from 6 to 5.
TEST_F(ShooterUpdateWithoutInput, AHitAddsOneAndTheArmsDoNotCount) {
    score = 7;
    enemy_x = 5;
    enemy_y = 10;
    bullet_x = 6;
    bullet_y = 11; // under the right arm
    steps(1);
    EXPECT_EQ(score, 7);
    EXPECT_EQ(bullet_x, 5);
    bullet_x = 7; // enemy now at 6, straight under its centre
    bullet_y = 10;
    steps(1);
    EXPECT_EQ(score, 8);
    EXPECT_EQ(bullet_x, 0);
}

// An enemy in row 20 may still step to 21, where its arms show on the border. The step that starts
// in row 21 sends it back to row 1 in a new column, with the score and the plane unchanged.
TEST_F(ShooterUpdateWithoutInput, TheEnemyEscapesBelowTheBottomRowAndReturnsAtTheTop) {
    enemy_x = 20;
    steps(1);
    EXPECT_EQ(enemy_x, 21) << "row high + 1 is not yet an escape";
    EXPECT_EQ(enemy_y, 14);
    steps(1);
    EXPECT_EQ(enemy_x, 1);
    EXPECT_EQ(enemy_y, 13);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(position_x, 10);
    enemy_x = 21;
    steps(1);
    EXPECT_EQ(enemy_y, 16) << "second column of the sequence";
}

// The enemy in row 21 is due to escape in the same step in which the bullet, one row below, meets
// it. The hit counts, and the enemy returns to the top once.
TEST_F(ShooterUpdateWithoutInput, AMeetingBelowTheBottomRowStillScores) {
    enemy_x = 21;
    enemy_y = 5;
    bullet_x = 22;
    bullet_y = 5;
    steps(1);
    EXPECT_EQ(score, 1);
    EXPECT_EQ(enemy_x, 1);
    EXPECT_EQ(bullet_x, 0);
}

// A bullet in row 0 or above neither moves nor hits. The enemy is placed in the bullet's column so
// that the column test alone could not prevent a score.
TEST_F(ShooterUpdateWithoutInput, AnIdleOrNegativeBulletStaysAndNeverScores) {
    enemy_x = 1;
    enemy_y = 15;
    bullet_x = 0;
    bullet_y = 15;
    steps(1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(bullet_x, 0);
    bullet_x = -4;
    steps(3);
    EXPECT_EQ(bullet_x, -4);
    EXPECT_EQ(score, 0);
}

// One input byte and its expected effect. The key is held as an int so that bytes above 0x7F keep
// their positive value.
struct key_case {
    int key;
    int down, right; // change of position_x and position_y
    bool fires;
};

void PrintTo(const key_case& c, std::ostream* os) {
    *os << "byte " << c.key;
}

class ShooterKeyEffect : public Game, public ::testing::WithParamInterface<key_case> {};

// The bullet starts at row 4, column 3, away from the nose at 9, 15, so a shot and no shot give
// different results. The enemy staying in row 2 shows that handling input does not advance the
// game.
TEST_P(ShooterKeyEffect, OnlyTheFiveKeysAct) {
    const key_case& c = GetParam();
    // Built by count and character so that key 0 still gives a script of one byte; a C string
    // would be empty.
    script = std::string(1, static_cast<char>(c.key));
    bullet_x = 4;
    bullet_y = 3;
    updateWithInput();
    EXPECT_EQ(keys_taken, 1);
    EXPECT_EQ(position_x, 10 + c.down);
    EXPECT_EQ(position_y, 15 + c.right);
    EXPECT_EQ(bullet_x, c.fires ? 9 : 4);
    EXPECT_EQ(bullet_y, c.fires ? 15 : 3);
    EXPECT_EQ(enemy_x, 2);
    EXPECT_EQ(score, 0);
}

// clang-format off
const key_case key_cases[] = {
    {'a', 0, -1, false}, {'s', 1, 0, false}, {'d', 0, 1, false}, {'w', -1, 0, false},
    {' ', 0, 0, true},
    // Upper case, the two prefix bytes, the cursor keys' codes (up, down, left, right), others.
    {'A', 0, 0, false}, {'S', 0, 0, false}, {'D', 0, 0, false}, {'W', 0, 0, false},
    {0x00, 0, 0, false}, {0xE0, 0, 0, false},
    {0x48, 0, 0, false}, {0x50, 0, 0, false}, {0x4B, 0, 0, false}, {0x4D, 0, 0, false},
    {'\r', 0, 0, false}, {'\n', 0, 0, false}, {0x1B, 0, 0, false}, {'x', 0, 0, false},
    {0xFF, 0, 0, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Keys, ShooterKeyEffect, ::testing::ValuesIn(key_cases),
                         [](const auto& case_info) {
                             // The key codes in the table are all different, which keeps the
                             // generated names unique.
                             return "key" + std::to_string(case_info.param.key);
                         });

using ShooterUpdateWithInput = Game;

TEST_F(ShooterUpdateWithInput, WithoutAWaitingKeyNothingIsTaken) {
    updateWithInput();
    EXPECT_EQ(keys_taken, 0);
    EXPECT_EQ(position_x, 10);
    EXPECT_EQ(position_y, 15);
    EXPECT_EQ(bullet_x, 0);
}

// A cursor key arrives as a prefix byte and a code, and is used up over two calls. The codes are
// the upper-case letters H, P, K and M, none of which acts, so neither half moves the plane.
TEST_F(ShooterUpdateWithInput, OneByteAFrameAndACursorKeyNeverActs) {
    script = "dd";
    updateWithInput();
    EXPECT_EQ(position_y, 16);
    EXPECT_EQ(script_next, 1u);
    updateWithInput();
    EXPECT_EQ(position_y, 17);
    for (const char* arrow : {"\xE0H", "\xE0P", "\xE0K", "\xE0M", "\0H"}) {
        // The length is given because the last sequence begins with a zero byte, at which a plain
        // C string assignment would stop.
        script.assign(arrow, 2);
        script_next = 0;
        updateWithInput();
        updateWithInput();
        EXPECT_EQ(position_x, 10);
        EXPECT_EQ(position_y, 17);
    }
}

// There is one bullet, so a new shot overwrites the one in flight. It climbs from row 9 to 5 in
// four steps; the plane then moves two columns left, and the last key puts the bullet back at row
// 9, now in column 13.
TEST_F(ShooterUpdateWithInput, FiringAgainBringsTheOnlyBulletBackToTheNose) {
    script = " aa ";
    updateWithInput();
    EXPECT_EQ(bullet_x, 9);
    steps(4);
    EXPECT_EQ(bullet_x, 5);
    for (int i = 0; i < 3; ++i)
        updateWithInput();
    EXPECT_EQ(position_y, 13);
    EXPECT_EQ(bullet_x, 9);
    EXPECT_EQ(bullet_y, 13);
}

// The shot starts at the nose, one row above the plane's position, which from row 1 is row 0, the
// idle row. The nose itself is hidden there too, so just the wings and tail are expected.
TEST_F(ShooterUpdateWithInput, AShotFromRowOneStaysIdleAndIsNotDrawn) {
    position_x = 1;
    script = " ";
    updateWithInput();
    EXPECT_EQ(bullet_x, 0);
    steps(1);
    EXPECT_EQ(bullet_x, 0);
    // Far enough above the field that none of the enemy's cells are drawn, which leaves the plane
    // alone in the picture.
    enemy_x = -10;
    std::vector<std::string> expected = empty_field();
    expected[0] = "|           *****            |";
    expected[1] = "|            * *             |";
    EXPECT_EQ(shown(), expected);
}

// Forty steps left take column 15 to -25 and thirty up take row 10 to -20. A shot from there
// starts in row -21 and, being above row 1, does not move.
TEST_F(ShooterUpdateWithInput, TheKeysDoNotBoundThePlane) {
    script = std::string(40, 'a') + std::string(30, 'w');
    for (std::size_t i = 0; i < script.size(); ++i)
        updateWithInput();
    EXPECT_EQ(position_y, -25);
    EXPECT_EQ(position_x, -20);
    // Appending keeps script_next valid: the 70 bytes before it have been read, so the space is
    // the next key.
    script += ' ';
    updateWithInput();
    EXPECT_EQ(bullet_x, -21);
    EXPECT_EQ(bullet_y, -25);
    steps(2);
    EXPECT_EQ(bullet_x, -21);
    enemy_x = -10;
    EXPECT_EQ(shown(), empty_field()) << "neither the plane nor its bullet is drawn";
}

// What `draw` writes to standard output, with standard output a pipe as on the test's behalf. The
// pipe holds 64 KiB, some ninety frames.
std::string written_by(const std::function<void()>& draw) {
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    int saved = dup(1);
    dup2(ends[1], 1);
    draw();
    dup2(saved, 1);
    close(saved);
    // The read loop ends only when no write end is open. The dup2 above has already released the
    // copy in descriptor 1, and this closes the other; without it the last read would wait for
    // ever.
    close(ends[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(ends[0]);
    return out;
}

using ShooterShow = Game;

// Compares whole frames byte for byte, with plane and enemy moved off the field so that the score
// is the one thing that varies. The last value is the largest 32-bit int, the longest number a
// non-negative score can give.
TEST_F(ShooterShow, TheScoreLineGrowsWithTheScore) {
    const std::string help =
        "\xb2\xd9\xd7\xf7\xcb\xb5\xc3\xf7: ASDW\xb7\xd6\xb1\xf0\xb2\xd9\xd7\xf7 "
        "\xd7\xf3\xcf\xc2\xd3\xd2\xc9\xcf\xcb\xc4\xb8\xf6\xb5\xc4\xd2\xc6\xb6\xaf\n"
        "**\xbf\xd5\xb8\xf1\xca\xc7\xb7\xa2\xb3\xf6\xd7\xd3\xb5\xaf**\n";
    std::string field;
    for (const std::string& row : empty_field())
        field += row + "\n";
    enemy_x = -10;
    position_x = -10;
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {9, "9"}, {10, "10"}, {2147483647, "2147483647"}};
    for (const auto& [value, digits] : cases) {
        score = value;
        // Runs before each show so that a new frame exists to be written, since show leaves
        // pending_frame empty.
        startMap();
        EXPECT_EQ(written_by(show),
                  field + "\n\xc4\xe3\xb5\xc4\xb5\xc3\xb7\xd6:" + digits + "\n\n" + help);
    }
    EXPECT_EQ(pending_frame, "") << "the frame is written once and not again";
}

using ShooterFrameLoop = Game;

// Each pass draws the frame, then moves the state on and takes at most one key; every pass but
// the first pauses first. The passes are counted here, so a loop that forgot its pause or drew
// twice shows at once instead of running away.
TEST_F(ShooterFrameLoop, EachPassDrawsOneFrameAndPausesAfterTheFirst) {
    script = "dd";
    std::string out = written_by([] {
        for (int i = 0; i < 5; ++i)
            play_frame();
    });
    std::string expected;
    // The first frame shows the opening state, because a pass draws before it moves anything. The
    // two keys take the plane from column 15 to 17 over the next two frames, while the enemy drops
    // one row per frame from 2 to 6.
    for (const sprites& s : std::vector<sprites>{{10, 15, 2, 14, 0, 0, 0},
                                                 {10, 16, 3, 14, 0, 0, 0},
                                                 {10, 17, 4, 14, 0, 0, 0},
                                                 {10, 17, 5, 14, 0, 0, 0},
                                                 {10, 17, 6, 14, 0, 0, 0}})
        expected += frame_of(s);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(pauses, 4);
    EXPECT_EQ(keys_taken, 2);
}

// The game's only pacing: a pause that returned at once would let the frames run away. A sleep
// lasts at least what it asks for, however busy the machine, so only the lower bound is checked.
// The key queue over a long game: far more keys in its life than it holds at once, so that its
// oldest key runs round the end of the array again and again. Key n of a row is n % 251, a cycle
// that never lines up with the queue's 4096 places.
struct queue_step {
    int put;        // this many keys put, numbered on from the last one put
    int take;       // then this many taken ...
    int first;      // ... the first of them the key put as number `first`, the rest in turn
    bool then_none; // and then take finds none
    int times = 1;  // the step again and again, the keys taken going on in turn
};

struct key_queue_case {
    const char* name;
    std::vector<queue_step> steps;
};

void PrintTo(const key_queue_case& k, std::ostream* os) {
    *os << k.name;
}

class ShooterKeyQueue : public ::testing::TestWithParam<key_queue_case> {};

TEST_P(ShooterKeyQueue, KeysComeOutInOrderPastTheWrap) {
    static key_queue queue; // 4 KiB: not on the stack
    queue = key_queue{};
    int next = 0;
    for (const queue_step& step : GetParam().steps) {
        for (int time = 0; time < step.times; ++time) {
            for (int i = 0; i < step.put; ++i, ++next)
                put(queue, static_cast<unsigned char>(next % 251));
            const int first = step.first + time * step.take;
            for (int i = 0; i < step.take; ++i)
                ASSERT_EQ(take(queue), (first + i) % 251) << "key " << first + i;
            if (step.then_none) {
                ASSERT_EQ(take(queue), -1) << "after key " << next - 1;
            }
        }
    }
}

const key_queue_case key_queue_cases[] = {
    {"none_waits_at_first", {{0, 0, 0, true}}},
    {"one_in_one_out_round_three_times", {{1, 1, 0, true, 3 * 4096 + 5}}},
    {"two_in_two_out_round_twice", {{1, 0, 0, false}, {2, 2, 0, false, 4100}}},
    {"full_in_turns", {{4096, 4096, 0, true}, {4096, 4096, 4096, true}, {4096, 4096, 8192, true}}},
    {"keys_past_a_full_queue_are_dropped",
     {{4100, 4096, 0, true}, {10, 10, 4100, true}, {5000, 4096, 4110, true}}},
    {"waiting_keys_across_the_end",
     {{3000, 2000, 0, false},
      {3000, 4000, 2000, true},
      {4096, 1, 6000, false},
      {1, 4096, 6001, true}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShooterKeyQueue, ::testing::ValuesIn(key_queue_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The game's only pacing: a pause that returned at once would let the frames run away. A sleep
// lasts at least what it asks for, however busy the machine, so only the lower bound is checked.
TEST(ShooterConsole, ThePauseBetweenFramesReallyWaits) {
    // The steady clock cannot be set back, so a change of the system time does not upset the
    // measurement. Five pauses lasting 200 ms or more together means at least 40 ms each on
    // average.
    auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        console_frame_pause();
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(200));
}

// Each text is stored once per encoding, and an edit to one form alone would make the two
// disagree. The UTF-8 form is printed on failure to show which text it was.
TEST(ShooterTexts, GbkAndUtf8FormsAreTheSameText) {
    for (const console_text* text : {&score_label, &keys_help, &fire_help})
        EXPECT_TRUE(same_text(text->gbk, text->utf8)) << text->utf8;
}

} // namespace
