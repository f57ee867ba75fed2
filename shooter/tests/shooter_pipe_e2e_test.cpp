#include "frames.h"

#include "checks.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The columns the enemy comes back in are the C run-time's unseeded rand() modulo 30: glibc's
// on Linux, the Windows run-time's when the Windows build runs under a runner.
int respawn_column(int nth) {
    const int glibc[] = {13, 16, 27};
    const int windows[] = {11, 17, 4};
    return native_run() ? glibc[nth] : windows[nth];
}

const char* const programs[] = {"shooter", "shooter2"};

// Frames follow one another on a pipe and the game never ends, so it is stopped once the
// expected frames are in; whatever it wrote before the stop took effect may follow them.
void expect_frames(const char* program, const std::string& keys, const std::string& expected) {
    run_options o;
    o.input = keys;
    o.timeout_seconds = 10;
    o.stop_after = on_platform(expected).size();
    run_result r = run_program(program, o);
    EXPECT_FALSE(r.timed_out) << program;
    EXPECT_TRUE(r.stopped) << program << " ended by itself: " << r.err;
    ASSERT_GE(r.out.size(), on_platform(expected).size()) << program;
    EXPECT_EQ(r.out.substr(0, on_platform(expected).size()), on_platform(expected)) << program;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "control bytes on a pipe";
    EXPECT_EQ(r.err, "");
    if (native_run()) {
        EXPECT_EQ(r.signal, SIGTERM) << program;
    }
}

TEST(ShooterEndToEnd, FirstFrameWithoutKeys) {
    const std::string first =
        "|           # #              |\n"
        "|            #               |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|             *              |\n"
        "|           *****            |\n"
        "|            * *             |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "|                            |\n"
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
        "\n"
        "\xc4\xe3\xb5\xc4\xb5\xc3\xb7\xd6:0\n"
        "\n"
        "\xb2\xd9\xd7\xf7\xcb\xb5\xc3\xf7: ASDW\xb7\xd6\xb1\xf0\xb2\xd9\xd7\xf7 "
        "\xd7\xf3\xcf\xc2\xd3\xd2\xc9\xcf\xcb\xc4\xb8\xf6\xb5\xc4\xd2\xc6\xb6\xaf\n"
        "**\xbf\xd5\xb8\xf1\xca\xc7\xb7\xa2\xb3\xf6\xd7\xd3\xb5\xaf**\n";
    for (const char* program : programs)
        expect_frames(program, "", first);
}

// Frames that do not arrive have no reader: the game must say so and end, not draw for ever.
TEST(ShooterEndToEnd, OutputThatFailsEndsTheGameWithAnErrorLine) {
    run_options o;
    o.timeout_seconds = 10;
    for (const char* program : programs)
        expect_write_error(program, o);
}

struct scenario {
    const char* name;
    std::string keys; // one byte is taken per frame, from the first frame on
    std::vector<sprites> frames;
};

void PrintTo(const scenario& s, std::ostream* os) {
    *os << s.name;
}

class ShooterFramesEndToEnd : public ::testing::TestWithParam<scenario> {};

TEST_P(ShooterFramesEndToEnd, FramesFollowTheKeys) {
    std::string expected;
    for (const sprites& s : GetParam().frames)
        expected += frame_of(s);
    for (const char* program : programs)
        expect_frames(program, GetParam().keys, expected);
}

std::vector<sprites> falling(int frames) {
    std::vector<sprites> out;
    for (int k = 1; k <= frames; ++k)
        out.push_back({10, 15, k + 1, 14, 0, 0, 0});
    return out;
}

std::vector<scenario> scenarios() {
    std::vector<scenario> all;
    all.push_back({"moves",
                   "dsaw",
                   {{10, 15, 2, 14, 0, 0, 0},
                    {10, 16, 3, 14, 0, 0, 0},
                    {11, 16, 4, 14, 0, 0, 0},
                    {11, 15, 5, 14, 0, 0, 0},
                    {10, 15, 6, 14, 0, 0, 0},
                    {10, 15, 7, 14, 0, 0, 0}}});
    // Upper case, both prefix bytes and the cursor keys' codes; the enemy passes over the plane.
    all.push_back({"keys_that_do_nothing", std::string("ASDW\0\xe0HPKM", 10), falling(11)});
    all.push_back({"odd_distance_hits",
                   "a ",
                   {{10, 15, 2, 14, 0, 0, 0},
                    {10, 14, 3, 14, 0, 0, 0},
                    {10, 14, 4, 14, 9, 14, 0}, // the new bullet is under the nose
                    {10, 14, 5, 14, 8, 14, 0},
                    {10, 14, 6, 14, 7, 14, 0},
                    {10, 14, 1, respawn_column(0), 0, 0, 1},
                    {10, 14, 2, respawn_column(0), 0, 0, 1}}});
    all.push_back({"even_distance_passes_through",
                   "ax ",
                   {{10, 15, 2, 14, 0, 0, 0},
                    {10, 14, 3, 14, 0, 0, 0},
                    {10, 14, 4, 14, 0, 0, 0},
                    {10, 14, 5, 14, 9, 14, 0},
                    {10, 14, 6, 14, 8, 14, 0},
                    {10, 14, 7, 14, 7, 14, 0}, // covered by the enemy's centre
                    {10, 14, 8, 14, 6, 14, 0},
                    {10, 14, 9, 14, 5, 14, 0}}});
    // A shot from the start misses, the enemy being one column left of the plane: the bullet
    // rises a row a frame, from under the nose to the top row, and leaves the field there.
    std::vector<sprites> miss = {{10, 15, 2, 14, 0, 0, 0}};
    for (int row = 9; row >= 1; --row)
        miss.push_back({10, 15, 12 - row, 14, row, 15, 0});
    miss.push_back({10, 15, 12, 14, 0, 0, 0});
    miss.push_back({10, 15, 13, 14, 0, 0, 0});
    all.push_back({"a_miss_leaves_at_the_top", " ", miss});
    // A NUL byte, the first of a key that comes as two, is taken and does nothing; the byte after
    // it is the next frame's key.
    all.push_back({"nul_then_a_real_key",
                   std::string("\0d", 2),
                   {{10, 15, 2, 14, 0, 0, 0}, {10, 15, 3, 14, 0, 0, 0}, {10, 16, 4, 14, 0, 0, 0}}});
    std::vector<sprites> escape = falling(20); // the last two on and below the bottom row
    escape.push_back({10, 15, 1, respawn_column(0), 0, 0, 0});
    escape.push_back({10, 15, 2, respawn_column(0), 0, 0, 0});
    all.push_back({"escape_and_return", "", escape});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ShooterFramesEndToEnd, ::testing::ValuesIn(scenarios()),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

} // namespace
