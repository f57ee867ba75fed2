#include "terminal_checks.h"

#include "checks.h"
#include "process.h"
#include "pty.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The keys as a person at a terminal gives them: faster than the game takes them, a held key, a
// paste.

class ShooterKeysEndToEnd : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!native_run())
            GTEST_SKIP() << "needs a pseudo-terminal";
    }
};

// A held key repeats faster than the frames come: the plane still moves a column a frame, and
// goes on moving after the key is let go, one frame for each repeat that came.
TEST_P(ShooterKeysEndToEnd, KeysTypedAtOnceActOneAFrame) {
    pty_child c = pty_start(GetParam(), game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10)) << pty_excerpt(c);
    std::size_t before = c.seen.size();
    pty_write(c, "dddddd");
    ASSERT_TRUE(pty_wait_for(c, wing_row(21), 10, before)) << pty_excerpt(c);
    ASSERT_TRUE(await_frames(c, 5, 10, c.seen.size())) << pty_excerpt(c);
    std::vector<int> columns = plane_columns(c.seen, before);
    std::vector<int> moves;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] != 15)
            moves.push_back(columns[i]);
    // From the first move on, a column each frame, and no further than the keys say.
    const std::vector<int> wanted = {16, 17, 18, 19, 20, 21};
    ASSERT_GE(moves.size(), wanted.size() + 3) << pty_excerpt(c);
    EXPECT_EQ(std::vector<int>(moves.begin(), moves.begin() + 6), wanted);
    for (std::size_t i = wanted.size(); i < moves.size(); ++i)
        EXPECT_EQ(moves[i], 21) << "frame " << i << " after the first move";
}

// The game's queue holds 4096 keys and drops what comes once it is full: the later keys of a
// long paste never take the place of the keys that wait before them. Here 4096 bytes that are no
// key, then 200 "d": a "d" that acted within the next hundred frames would have jumped the queue.
TEST_P(ShooterKeysEndToEnd, KeysPastAFullQueueAreDroppedNotPlayedFirst) {
    pty_child c = pty_start(GetParam(), game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10)) << pty_excerpt(c);
    std::size_t before = c.seen.size();
    ASSERT_TRUE(pty_write(c, std::string(4096, 'x') + std::string(200, 'd'), 20))
        << "the terminal took no more of the paste";
    // The last to begin may still be on its way.
    ASSERT_TRUE(await_frames(c, 101, 10, c.seen.size())) << pty_excerpt(c);
    std::vector<int> columns = plane_columns(c.seen, before);
    ASSERT_GE(columns.size(), 100u);
    for (std::size_t i = 0; i < columns.size(); ++i)
        ASSERT_EQ(columns[i], 15) << "frame " << i << ": a key past the full queue acted";
    signal_process(c.pid(), SIGTERM);
    pty_finish(c, 10);
}

// The terminal's own input buffer is small; once a paste has filled it, a Ctrl-C typed after the
// paste waits behind it until the game has taken its way through, a key a frame.
struct paste_case {
    const char* name;
    std::size_t bytes;
};

void PrintTo(const paste_case& p, std::ostream* os) {
    *os << p.name;
}

class ShooterPasteEndToEnd : public ::testing::TestWithParam<std::tuple<const char*, paste_case>> {
};

TEST_P(ShooterPasteEndToEnd, CtrlCEndsTheGameAtOnceAfterAPaste) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    const auto& [program, p] = GetParam();
    pty_child c = pty_start(program, game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10)) << pty_excerpt(c);
    // Text with no key of the game in it: the plane stays where it is.
    std::string paste;
    while (paste.size() < p.bytes)
        paste += "Lorem ipsum dolor sit amet\n";
    paste.resize(p.bytes);
    for (char& ch : paste)
        if (ch == 'a' || ch == 's' || ch == 'd' || ch == 'w' || ch == ' ')
            ch = 'x';
    ASSERT_TRUE(pty_write(c, paste, 20)) << "the terminal took no more of the paste";
    ASSERT_TRUE(pty_write(c, "\x03", 20)) << "the terminal took no Ctrl-C";
    // A frame or two once the paste is in; the fault took minutes.
    int status = pty_finish(c, 20);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << " (-1: did not end)";
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
}

const paste_case paste_cases[] = {
    {"a_few_thousand_bytes", 6000},
    {"more_than_the_game_keeps", 200000},
};

INSTANTIATE_TEST_SUITE_P(Sizes, ShooterPasteEndToEnd,
                         ::testing::Combine(::testing::ValuesIn(game_programs),
                                            ::testing::ValuesIn(paste_cases)),
                         program_and_case_name());

// Ctrl-Z gives the terminal back and drops the typed keys the game had not taken, as the
// terminal itself drops what it holds at Ctrl-Z: the game goes on without them. Here nobody
// watches the game's process group, so the system discards the stop and the game goes on at
// once. Keys for some seconds of frames, left and right by turns, so that many are still waiting
// at the stop however slow the machine.
TEST_P(ShooterKeysEndToEnd, CtrlZDropsTheKeysTheGameHadNotTaken) {
    pty_child c = pty_start(GetParam(), game_env);
    ASSERT_TRUE(pty_wait_for(c, hide_and_home, 10)) << pty_excerpt(c);
    std::size_t before = c.seen.size();
    std::string keys;
    for (int i = 0; i < 100; ++i)
        keys += "ad";
    pty_write(c, keys);
    ASSERT_TRUE(pty_wait_for(c, wing_row(14), 10, before)) << pty_excerpt(c);
    pty_write(c, "\x1a");
    ASSERT_TRUE(pty_wait_for(c, show_cursor, 10, before)) << pty_excerpt(c);
    std::size_t stopped = c.seen.find(show_cursor, before);
    // The last to begin may still be on its way.
    ASSERT_TRUE(await_frames(c, 9, 10, stopped)) << pty_excerpt(c);
    std::vector<int> after = plane_columns(c.seen, stopped);
    ASSERT_GE(after.size(), 8u);
    for (std::size_t i = 1; i < after.size(); ++i)
        EXPECT_EQ(after[i], after[0])
            << "keys typed before Ctrl-Z acted " << i << " frames after it";
    signal_process(c.pid(), SIGTERM);
    pty_finish(c, 10);
}

// Keys typed before the game takes the terminal wait there, and are played as the keys that come
// later are: game mode is set without a flush. Typed with the line that a shell reads before it
// starts the game, so that they are in the terminal's input when the game starts.
TEST_P(ShooterKeysEndToEnd, KeysTypedBeforeTheGameStartsArePlayed) {
    pty_child c = pty_start_command(
        {"bash", "-c", "read -r go; exec \"$0\"", program_path(GetParam())}, game_env);
    pty_write(c, "go\nddd");
    ASSERT_TRUE(pty_wait_for(c, wing_row(18), 10)) << pty_excerpt(c);
    ASSERT_TRUE(await_frames(c, 3, 10, c.seen.size())) << pty_excerpt(c);
    std::vector<int> columns = plane_columns(c.seen, 0);
    std::vector<int> moves;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (moves.empty() ? columns[i] != 15 : columns[i] != moves.back())
            moves.push_back(columns[i]);
    EXPECT_EQ(moves, std::vector<int>({16, 17, 18})) << pty_excerpt(c);
    signal_process(c.pid(), SIGTERM);
    pty_finish(c, 10);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShooterKeysEndToEnd, ::testing::ValuesIn(game_programs));

} // namespace
