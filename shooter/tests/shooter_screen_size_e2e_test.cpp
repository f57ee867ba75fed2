#include "checks.h"
#include "fdio.h"
#include "process.h"
#include "pty.h"
#include "text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The smallest terminal the README promises, checked in a terminal of exactly that size: tmux,
// run detached on a server of the test's own, shows what the game drew and counts the lines
// that scrolled off the top.

std::string output_of(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    pclose(p);
    return out;
}

bool tmux_installed() {
    return output_of("timeout 10 tmux -V 2>/dev/null").rfind("tmux ", 0) == 0;
}

class tmux_server {
  public:
    explicit tmux_server(const std::string& name)
        : socket_("/tmp/shooter-size-" + std::to_string(getpid()) + "-" + name + ".sock") {}
    ~tmux_server() {
        run("kill-server");
        unlink(socket_.c_str());
    }
    // Every call has a deadline, so a tmux that hangs fails the case instead of the whole run.
    std::string run(const std::string& args) const {
        return output_of("timeout 10 env LC_ALL=C.UTF-8 tmux -S " + socket_ + " -f /dev/null " +
                         args + " 2>&1");
    }

  private:
    std::string socket_;
};

struct size_case {
    const char* name;
    const char* locale;
    bool gbk_terminal; // through gbk_terminal, which shows the GBK texts as a GBK terminal does
    int columns, lines;
    bool in_place; // else every frame scrolls the screen
};

void PrintTo(const size_case& s, std::ostream* os) {
    *os << s.name;
}

class ShooterScreenSizeEndToEnd : public ::testing::TestWithParam<size_case> {};

TEST_P(ShooterScreenSizeEndToEnd, TheFrameStaysInPlaceFromTheSmallestTerminalUp) {
    if (!native_run())
        GTEST_SKIP() << "needs a terminal";
    if (!tmux_installed())
        GTEST_SKIP() << "needs tmux";
    const size_case& s = GetParam();
    tmux_server tmux(s.name);
    const std::string game = "env LC_ALL=" + std::string(s.locale) + " " +
                             (s.gbk_terminal ? program_path("gbk_terminal") + " " : "") +
                             program_path("shooter");
    tmux.run("set-option -g status off \\; new-session -d -x " + std::to_string(s.columns) +
             " -y " + std::to_string(s.lines) + " '" + game + "'");
    ASSERT_EQ(tmux.run("display-message -p '#{pane_width}x#{pane_height}'"),
              std::to_string(s.columns) + "x" + std::to_string(s.lines) + "\n");

    // A second is 25 frames: one that scrolls shows at once.
    const std::string first = tmux.run("capture-pane -p");
    std::string scrolled = "0\n";
    auto end = deadline_after(1);
    while (remaining_ms(end) > 0 && scrolled == "0\n") {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        scrolled = tmux.run("display-message -p '#{history_size}'");
    }
    const std::string last = tmux.run("capture-pane -p");
    if (s.in_place) {
        EXPECT_NE(first, last) << "the game is not drawing";
        if (s.gbk_terminal || std::string(s.locale) == "C.UTF-8") {
            EXPECT_NE(last.find("你的得分:"), std::string::npos) << "the texts cannot be read";
        }
        EXPECT_EQ(scrolled, "0\n") << "lines scrolled off the top; the screen:\n" << last;
        std::size_t border = 0;
        for (int line = 1; line < 20; ++line)
            border = last.find('\n', border) + 1;
        EXPECT_EQ(last.compare(border, 10, "~~~~~~~~~~"), 0)
            << "the bottom border is not on line 20; the screen:\n"
            << last;
    } else {
        EXPECT_NE(scrolled, "0\n") << "expected the frame to scroll; the screen:\n" << last;
    }
}

// tmux is a UTF-8 terminal. Outside a UTF-8 locale the texts are GBK bytes, which tmux cannot
// show: the help line then takes fewer columns than where it can be read.
// clang-format off
const size_case size_cases[] = {
    {"utf8_41x26",         "C.UTF-8", false, 41, 26, true},
    {"utf8_40x27",         "C.UTF-8", false, 40, 27, true},
    {"utf8_30x27",         "C.UTF-8", false, 30, 27, true},
    {"utf8_41x25",         "C.UTF-8", false, 41, 25, false},
    {"utf8_40x26",         "C.UTF-8", false, 40, 26, false},
    {"utf8_30x26",         "C.UTF-8", false, 30, 26, false},
    {"utf8_29x27",         "C.UTF-8", false, 29, 27, false},
    {"gbk_terminal_41x26", "C",       true,  41, 26, true},
    {"gbk_terminal_30x27", "C",       true,  30, 27, true},
    {"gbk_terminal_41x25", "C",       true,  41, 25, false},
    {"gbk_terminal_40x26", "C",       true,  40, 26, false},
    {"gbk_terminal_30x26", "C",       true,  30, 26, false},
    {"c_locale_30x26",     "C",       false, 30, 26, true},
    {"c_locale_30x25",     "C",       false, 30, 25, false},
    {"c_locale_29x26",     "C",       false, 29, 26, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sizes, ShooterScreenSizeEndToEnd, ::testing::ValuesIn(size_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The screen as the player sees it, through a resize from 80 x 30 to 35 x 30 and back (both
// sizes the game fits in). The terminal rewraps what it shows to each new width, the game's
// earlier frames included; the frames after that must leave nothing of them. Text that stood on
// the screen before the game stays beside and below the frames until then.
std::vector<std::string> screen_rows(const tmux_server& tmux) {
    std::vector<std::string> rows;
    std::string screen = tmux.run("capture-pane -p");
    for (std::size_t start = 0, end; (end = screen.find('\n', start)) != std::string::npos;
         start = end + 1)
        rows.push_back(screen.substr(start, end - start));
    return rows;
}

std::string shown(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows)
        out += row + "\n";
    return out;
}

std::size_t rows_holding(const std::vector<std::string>& rows, const std::string& text) {
    std::size_t n = 0;
    for (const std::string& row : rows)
        n += row.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Nothing on the screen but one whole frame and, where it says so, the text from before.
bool only_the_frame(const std::vector<std::string>& rows, int columns, bool text_before) {
    const std::vector<std::string> texts =
        columns >= 41 ? std::vector<std::string>{"", "你的得分:0", "",
                                                 "操作说明: ASDW分别操作 左下右上四个的移动",
                                                 "**空格是发出子弹**"}
                      : std::vector<std::string>{"",       "你的得分:0",
                                                 "",       "操作说明: ASDW分别操作 左下右上四个",
                                                 "的移动", "**空格是发出子弹**"};
    if (rows.size() != 30)
        return false;
    for (std::size_t i = 0; i < 20; ++i) {
        std::string row = rows[i];
        if (text_before && i == 2 && row.size() == 55 && row.compare(49, 6, "beside") == 0)
            row.resize(30);
        if (row.size() != 30 || (i < 19 && (row.front() != '|' || row.back() != '|')))
            return false;
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (rows[20 + i] != texts[i])
            return false;
    for (std::size_t i = 20 + texts.size(); i < rows.size(); ++i)
        if (rows[i] != (text_before && i == 27 ? "below" : ""))
            return false;
    return true;
}

bool await_screen(const tmux_server& tmux, int columns, bool text_before,
                  std::vector<std::string>& rows) {
    auto deadline = deadline_after(10);
    for (;;) {
        rows = screen_rows(tmux);
        if (only_the_frame(rows, columns, text_before))
            return true;
        if (remaining_ms(deadline) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(ShooterResizeScreenEndToEnd, AResizeLeavesOnlyTheFrameOnTheScreen) {
    if (!native_run())
        GTEST_SKIP() << "needs a terminal";
    if (!tmux_installed())
        GTEST_SKIP() << "needs tmux";
    tmux_server tmux("resize");
    const std::string game =
        "printf \"\\033[3;50Hbeside\\033[28;1Hbelow\"; exec env LC_ALL=C.UTF-8 " +
        program_path("shooter");
    tmux.run("set-option -g status off \\; new-session -d -x 80 -y 30 '" + game + "'");
    std::vector<std::string> rows;
    ASSERT_TRUE(await_screen(tmux, 80, true, rows)) << "the screen:\n" << shown(rows);
    tmux.run("resize-window -x 35 -y 30");
    EXPECT_TRUE(await_screen(tmux, 35, false, rows))
        << "at 35 columns " << rows_holding(rows, "你的得分") << " score lines; the screen:\n"
        << shown(rows);
    tmux.run("resize-window -x 80 -y 30");
    EXPECT_TRUE(await_screen(tmux, 80, false, rows))
        << "back at 80 columns " << rows_holding(rows, "你的得分") << " score lines; the screen:\n"
        << shown(rows);
}

} // namespace
