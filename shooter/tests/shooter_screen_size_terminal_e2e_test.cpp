#include "frames.h"
#include "terminal_checks.h"

#include "checks.h"
#include "fdio.h"
#include "process.h"
#include "pty.h"
#include "text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <sys/wait.h>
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
    const char* line; // drawn in place of the frame, which does not fit; nullptr where it does
};

void PrintTo(const size_case& s, std::ostream* os) {
    *os << s.name;
}

std::vector<std::string> rows_of(const std::string& screen) {
    std::vector<std::string> rows;
    for (std::size_t start = 0, end; (end = screen.find('\n', start)) != std::string::npos;
         start = end + 1)
        rows.push_back(screen.substr(start, end - start));
    return rows;
}

// The field of a whole frame from the top line down, and nothing else: its walls in the first
// and the last of its 30 columns, its bottom border on line 20. Empty where there is none.
std::string field_in_place(const std::vector<std::string>& rows) {
    if (rows.size() < 20 || rows[19].rfind("~~~~~~~~~~", 0) != 0)
        return "";
    std::string field;
    for (std::size_t i = 0; i < 20; ++i) {
        if (rows[i].size() != 30 || (i < 19 && (rows[i].front() != '|' || rows[i].back() != '|')))
            return "";
        field += rows[i] + "\n";
    }
    return field;
}

class ShooterScreenSizeEndToEnd : public ::testing::TestWithParam<size_case> {};

TEST_P(ShooterScreenSizeEndToEnd, TheFrameStaysInPlaceOrALineSaysWhyThereIsNone) {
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

    // Until the screen shows the line alone (its wrapped parts joined), or two frames in place,
    // one after the other: a frame that scrolls never shows whole from the top line, and has put
    // lines into the history by the time a second one has come.
    std::string screen, first_field;
    bool shown = false;
    auto deadline = deadline_after(10);
    while (!shown && remaining_ms(deadline) > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (s.line != nullptr) {
            screen = tmux.run("capture-pane -p -J");
            shown = screen == s.line + std::string("\n") + std::string(s.lines - 1, '\n') ||
                    screen == s.line + std::string("\n") + std::string(s.lines - 2, '\n');
            continue;
        }
        screen = tmux.run("capture-pane -p");
        const std::string field = field_in_place(rows_of(screen));
        if (first_field.empty())
            first_field = field;
        else
            shown = !field.empty() && field != first_field;
    }
    EXPECT_TRUE(shown) << "the screen:\n" << screen;
    EXPECT_EQ(tmux.run("display-message -p '#{history_size}'"), "0\n")
        << "lines scrolled off the top; the screen:\n"
        << screen;
    if (s.line == nullptr && (s.gbk_terminal || std::string(s.locale) == "C.UTF-8")) {
        EXPECT_NE(screen.find("你的得分:"), std::string::npos) << "the texts cannot be read";
    }
}

// tmux is a UTF-8 terminal. Outside a UTF-8 locale the texts are GBK bytes, which tmux cannot
// show: the help line then takes fewer columns than where it can be read. gbk_terminal runs the
// game in a locale that names GBK, which need not be installed.
// clang-format off
const size_case size_cases[] = {
    {"utf8_41x26",         "C.UTF-8",   false, 41, 26, nullptr},
    {"utf8_40x27",         "C.UTF-8",   false, 40, 27, nullptr},
    {"utf8_30x27",         "C.UTF-8",   false, 30, 27, nullptr},
    {"utf8_41x25",         "C.UTF-8",   false, 41, 25, "the window is 41x25; the game needs 41x26"},
    {"utf8_40x26",         "C.UTF-8",   false, 40, 26, "the window is 40x26; the game needs 41x26"},
    {"utf8_30x26",         "C.UTF-8",   false, 30, 26, "the window is 30x26; the game needs 41x26"},
    {"utf8_29x27",         "C.UTF-8",   false, 29, 27, "the window is 29x27; the game needs 41x26"},
    {"gbk_terminal_41x26", "zh_CN.GBK", true,  41, 26, nullptr},
    {"gbk_terminal_30x27", "zh_CN.GBK", true,  30, 27, nullptr},
    {"gbk_terminal_41x25", "zh_CN.GBK", true,  41, 25, "the window is 41x25; the game needs 41x26"},
    {"gbk_terminal_40x26", "zh_CN.GBK", true,  40, 26, "the window is 40x26; the game needs 41x26"},
    {"gbk_terminal_30x26", "zh_CN.GBK", true,  30, 26, "the window is 30x26; the game needs 41x26"},
    {"c_locale_30x26",     "C",         false, 30, 26, nullptr},
    {"c_locale_30x25",     "C",         false, 30, 25, "the window is 30x25; the game needs 30x26"},
    {"c_locale_29x26",     "C",         false, 29, 26, "the window is 29x26; the game needs 30x26"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sizes, ShooterScreenSizeEndToEnd, ::testing::ValuesIn(size_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The screen as the player sees it, through a resize from 80 x 30 to 35 x 30 and back (both
// sizes the game fits in). The terminal rewraps what it shows to each new width, the game's
// earlier frames included; the frames after that must leave nothing of them. Text that stood on
// the screen before the game stays beside and below the frames until then.
std::vector<std::string> screen_rows(const tmux_server& tmux) {
    return rows_of(tmux.run("capture-pane -p"));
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

// The same on a pseudo-terminal, byte for byte. The terminal has its size before the game
// starts, as a window that opens at it; `env` is the game's own.
pty_child start_at_size(const std::vector<std::string>& env, int lines, int columns,
                        const std::string& after = "") {
    std::vector<std::string> argv = {"bash", "-c",
                                     "stty rows " + std::to_string(lines) + " cols " +
                                         std::to_string(columns) + " && exec env \"$@\" \"$0\"" +
                                         after,
                                     program_path("shooter")};
    argv.insert(argv.end(), env.begin(), env.end());
    return pty_start_command(argv);
}

bool await_bytes_read(pid_t pid, long long more_than, double timeout_seconds) {
    auto deadline = deadline_after(timeout_seconds);
    while (bytes_read(pid) <= more_than) {
        if (remaining_ms(deadline) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct small_case {
    const char* name;
    std::vector<std::string> env;
    int lines, columns;
    const char* needs; // the size the line names
};

void PrintTo(const small_case& s, std::ostream* os) {
    *os << s.name;
}

class ShooterSmallTerminalEndToEnd : public ::testing::TestWithParam<small_case> {};

// The line as the terminal gets it.
std::string size_line(int columns, int lines, const std::string& needs) {
    return "the window is " + std::to_string(columns) + "x" + std::to_string(lines) +
           "; the game needs " + needs + "\r\n";
}

// On a cleared screen, the line, once; the game plays on unseen, keys included, and each change
// of size draws the line again, until the frame fits and comes back on a cleared screen. Ctrl-C
// ends it there as anywhere.
TEST_P(ShooterSmallTerminalEndToEnd, ALineSaysTheSizeNeededAndTheGamePlaysOn) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    const small_case& t = GetParam();
    pty_child c = start_at_size(t.env, t.lines, t.columns);
    const std::string cleared = "\x1b[?25l\x1b[2J\x1b[1;1H";
    const std::string first = cleared + size_line(t.columns, t.lines, t.needs);
    ASSERT_TRUE(pty_wait_for(c, first, 10)) << pty_excerpt(c);
    EXPECT_EQ(c.seen.find(first), 0u) << "the line is the first output";

    // The key is taken while nothing is drawn, and a frame later still nothing is.
    long long read_before = bytes_read(c.pid());
    ASSERT_GE(read_before, 0) << "cannot tell what the game reads";
    pty_write(c, "d");
    ASSERT_TRUE(await_bytes_read(c.pid(), read_before, 10)) << "the game took no key";
    ASSERT_TRUE(await_sleep(c.pid(), 10));
    pty_resize(c, 20, 20);
    const std::string second = cleared + size_line(20, 20, t.needs);
    ASSERT_TRUE(pty_wait_for(c, second, 10, first.size())) << pty_excerpt(c);
    EXPECT_EQ(c.seen.substr(0, first.size() + second.size()), first + second)
        << "the line was drawn again with no change of size";
    // The size there and back: the same line, drawn again since the terminal rewrapped.
    signal_process(c.pid(), SIGWINCH);
    ASSERT_TRUE(pty_wait_for(c, second, 10, first.size() + second.size())) << pty_excerpt(c);

    std::size_t from = first.size() + 2 * second.size();
    pty_resize(c, 30, 80);
    ASSERT_TRUE(await_frames(c, 3, 10, from)) << pty_excerpt(c);
    EXPECT_EQ(c.seen.find(cleared, from), from)
        << "the first frame does not start on a cleared screen: " << c.seen.substr(from, 100);
    EXPECT_EQ(c.seen.find("\x1b[2J", from + cleared.size()), std::string::npos)
        << "cleared more than once";
    std::vector<int> columns = plane_columns(c.seen, from);
    ASSERT_FALSE(columns.empty());
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i], 16) << "frame " << i << " after the frames came back";

    from = c.seen.size();
    pty_resize(c, 24, 80);
    ASSERT_TRUE(pty_wait_for(c, cleared + size_line(80, 24, t.needs), 10, from)) << pty_excerpt(c);
    pty_write(c, "\x03");
    int status = pty_finish(c, 10);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    expect_same_settings(pty_settings(c), fresh_terminal_settings());
    EXPECT_TRUE(ends_with(c.seen, show_cursor)) << "the cursor was left hidden";
}

// The size the line names follows the locale: 41 x 26 wherever the Chinese texts can be read,
// 30 x 26 where they cannot.
// clang-format off
const small_case small_cases[] = {
    {"c_locale_80x24",    {"LC_ALL=C", "TERM=xterm"},             24, 80, "30x26"},
    {"c_locale_30x25",    {"LC_ALL=C", "TERM=xterm"},             25, 30, "30x26"},
    {"c_locale_29x26",    {"LC_ALL=C", "TERM=xterm"},             26, 29, "30x26"},
    {"utf8_80x25",        {"LC_ALL=C.UTF-8", "TERM=xterm"},       25, 80, "41x26"},
    {"utf8_40x26",        {"LC_ALL=C.UTF-8", "TERM=xterm"},       26, 40, "41x26"},
    {"utf8_29x27",        {"LC_ALL=C.UTF-8", "TERM=xterm"},       27, 29, "41x26"},
    {"gbk_40x26",         {"LC_ALL=zh_CN.GBK", "TERM=xterm"},     26, 40, "41x26"},
    {"gb18030_40x26",     {"LC_ALL=zh_CN.GB18030", "TERM=xterm"}, 26, 40, "41x26"},
    {"gb2312_40x26",      {"LC_ALL=zh_CN.gb2312", "TERM=xterm"},  26, 40, "41x26"},
    {"latin1_40x25",      {"LC_ALL=en_GB.ISO-8859-1", "TERM=xterm"}, 25, 40, "30x26"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sizes, ShooterSmallTerminalEndToEnd, ::testing::ValuesIn(small_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Where the frame fits, where the size is not known (0 x 0), and wherever the frames do not
// place the cursor, the game draws as ever, from its first byte.
struct fitting_case {
    const char* name;
    std::vector<std::string> env;
    int lines, columns;
    const char* after; // after the game on its shell line: a pipe
    enum { placed_gbk, placed_utf8, plain } frames;
};

void PrintTo(const fitting_case& f, std::ostream* os) {
    *os << f.name;
}

class ShooterFittingTerminalEndToEnd : public ::testing::TestWithParam<fitting_case> {};

TEST_P(ShooterFittingTerminalEndToEnd, TheFramesAreDrawnAsEver) {
    if (!native_run())
        GTEST_SKIP() << "needs a pseudo-terminal";
    const fitting_case& f = GetParam();
    pty_child c = start_at_size(f.env, f.lines, f.columns, f.after);
    if (f.frames == fitting_case::plain) {
        const std::string two_frames =
            with_crlf(frame_of({10, 15, 2, 14, 0, 0, 0}) + frame_of({10, 15, 3, 14, 0, 0, 0}));
        ASSERT_TRUE(pty_wait_for(c, two_frames, 10)) << pty_excerpt(c);
        EXPECT_EQ(c.seen.find(two_frames), 0u) << pty_excerpt(c);
    } else {
        EXPECT_EQ(await_first_frame(c, 10),
                  first_terminal_frame(f.frames == fitting_case::placed_utf8));
    }
    signal_process(c.pid(), SIGTERM);
    pty_finish(c, 10);
}

// clang-format off
const fitting_case fitting_cases[] = {
    {"c_locale_30x26",   {"LC_ALL=C", "TERM=xterm"},         26, 30, "", fitting_case::placed_gbk},
    {"utf8_41x26",       {"LC_ALL=C.UTF-8", "TERM=xterm"},   26, 41, "", fitting_case::placed_utf8},
    {"utf8_30x27",       {"LC_ALL=C.UTF-8", "TERM=xterm"},   27, 30, "", fitting_case::placed_utf8},
    {"gbk_41x26",        {"LC_ALL=zh_CN.GBK", "TERM=xterm"}, 26, 41, "", fitting_case::placed_gbk},
    {"gbk_30x27",        {"LC_ALL=zh_CN.GBK", "TERM=xterm"}, 27, 30, "", fitting_case::placed_gbk},
    {"size_unknown_0x0", {"LC_ALL=C", "TERM=xterm"},         0,  0,  "", fitting_case::placed_gbk},
    {"lines_unknown_80x0", {"LC_ALL=C", "TERM=xterm"},       0,  80, "", fitting_case::placed_gbk},
    {"dumb_80x24",       {"LC_ALL=C", "TERM=dumb"},          24, 80, "", fitting_case::plain},
    {"pipe_80x24",       {"LC_ALL=C", "TERM=xterm"},         24, 80, " | cat", fitting_case::plain},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sizes, ShooterFittingTerminalEndToEnd, ::testing::ValuesIn(fitting_cases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
