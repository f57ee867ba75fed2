// Checks a program on a Windows console from outside, as the person at the keyboard sees it:
// attached to the program's console, it reads the screen back and puts keys into the console's
// input, which reach the program whatever its standard input is (keys typed at Wine's terminal
// reach only a program whose standard input is that terminal).
//
//   console_check frames|keys|prompt|pace PROGRAM.exe [FROM]

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// How long the program and its console may take to come up: Wine starts slowly on a busy
// two-core machine.
constexpr DWORD start_deadline_ms = 30000;
constexpr DWORD poll_ms = 5;

// The game's screen: 20 rows of the field, an empty line, the score, an empty line, two lines of
// help.
constexpr int field_rows = 20;
constexpr int score_row = 21;
constexpr int keys_row = 23;
constexpr int fire_row = 24;
const wchar_t border[] = L"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";
const wchar_t score_text[] = L"你的得分:0";
const wchar_t keys_text[] = L"操作说明: ASDW分别操作 左下右上四个的移动";
const wchar_t fire_text[] = L"**空格是发出子弹**";
const wchar_t prompt_text[] = L"输入要线索化的二叉树：";

constexpr DWORD pace_window_ms = 2000;

HANDLE screen = INVALID_HANDLE_VALUE;
HANDLE keyboard = INVALID_HANDLE_VALUE;
int failures = 0;
const char* command_name = "";
int start_column = 0; // the column the plane must start in, counted from 1; 0: anywhere

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size,
                        nullptr, nullptr);
    return out;
}

void report(bool passed, const std::string& what) {
    std::printf("%s: %s\n", passed ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    if (!passed)
        ++failures;
}

// The last line, once the checks are over: the caller takes a missing one for a failure, since a
// process attached to a console that goes away may end without a word.
void finish() {
    static bool finished = false;
    if (finished)
        return;
    finished = true;
    if (failures == 0)
        std::printf("console_check %s: all passed\n", command_name);
    else
        std::printf("console_check %s: %d failed\n", command_name, failures);
    std::fflush(stdout);
}

bool before(DWORD deadline) {
    return static_cast<LONG>(deadline - GetTickCount()) > 0;
}

DWORD find_process(const wchar_t* exe) {
    HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (all == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    DWORD pid = 0;
    for (BOOL more = Process32FirstW(all, &entry); more && pid == 0;
         more = Process32NextW(all, &entry))
        if (_wcsicmp(entry.szExeFile, exe) == 0)
            pid = entry.th32ProcessID;
    CloseHandle(all);
    return pid;
}

HANDLE open_console(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// The program may not have made its console yet when it is first seen.
bool attach_to(const wchar_t* exe) {
    DWORD deadline = GetTickCount() + start_deadline_ms;
    FreeConsole();
    for (;;) {
        DWORD pid = find_process(exe);
        if (pid != 0 && AttachConsole(pid))
            break;
        if (!before(deadline)) {
            std::printf("FAILED: no console of a running %s\n", utf8(exe).c_str());
            return false;
        }
        Sleep(100);
    }
    screen = open_console(L"CONOUT$");
    keyboard = open_console(L"CONIN$");
    if (screen == INVALID_HANDLE_VALUE || keyboard == INVALID_HANDLE_VALUE) {
        std::printf("FAILED: the console of %s cannot be opened\n", utf8(exe).c_str());
        return false;
    }
    return true;
}

// The screen's rows, blanks at their ends dropped.
std::vector<std::wstring> read_screen() {
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    std::vector<std::wstring> rows;
    if (!GetConsoleScreenBufferInfo(screen, &info))
        return rows;
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        DWORD got = 0;
        COORD at = {0, y};
        if (!ReadConsoleOutputCharacterW(screen, &row[0], static_cast<DWORD>(row.size()), at, &got))
            got = 0;
        std::wstring text = row.substr(0, got);
        text.erase(text.find_last_not_of(L' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

std::wstring row_of(const std::vector<std::wstring>& rows, int y) {
    return y < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(y)] : L"";
}

bool wait_for_row(int y, const std::wstring& wanted, DWORD ms) {
    DWORD deadline = GetTickCount() + ms;
    while (row_of(read_screen(), y) != wanted) {
        if (!before(deadline))
            return false;
        Sleep(poll_ms);
    }
    return true;
}

void type_keys(const std::wstring& keys) {
    std::vector<INPUT_RECORD> events;
    for (wchar_t key : keys) {
        INPUT_RECORD press = {};
        press.EventType = KEY_EVENT;
        press.Event.KeyEvent.bKeyDown = TRUE;
        press.Event.KeyEvent.wRepeatCount = 1;
        press.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(VkKeyScanW(key) & 0xff);
        press.Event.KeyEvent.wVirtualScanCode =
            static_cast<WORD>(MapVirtualKeyW(press.Event.KeyEvent.wVirtualKeyCode, 0));
        press.Event.KeyEvent.uChar.UnicodeChar = key;
        events.push_back(press);
        press.Event.KeyEvent.bKeyDown = FALSE;
        events.push_back(press);
    }
    DWORD written = 0;
    WriteConsoleInputW(keyboard, events.data(), static_cast<DWORD>(events.size()), &written);
}

// The lowest field row showing a part of the enemy, -1 when none does. It moves down one row a
// frame, except that it stays on the bottom row for the frame in which only the enemy's arms
// are left there; it then comes back at the top.
int enemy_mark(const std::vector<std::wstring>& rows) {
    for (int y = field_rows - 1; y >= 0; --y)
        if (row_of(rows, y).find(L'#') != std::wstring::npos)
            return y;
    return -1;
}

// The column of the plane's nose, above the middle of its wings, -1 when none is seen: the enemy
// may be passing over the wings.
int nose_column(const std::vector<std::wstring>& rows) {
    for (int y = 1; y < field_rows; ++y) {
        std::size_t at = row_of(rows, y).find(L"*****");
        if (at != std::wstring::npos && row_of(rows, y - 1).find(L'*') == at + 2)
            return static_cast<int>(at) + 2;
    }
    return -1;
}

// Where the plane's nose is, once the enemy leaves it to be seen.
int nose_column_when_seen() {
    DWORD deadline = GetTickCount() + 5000;
    int at = nose_column(read_screen());
    while (at < 0 && before(deadline)) {
        Sleep(poll_ms);
        at = nose_column(read_screen());
    }
    return at;
}

// Frames counted from the enemy's fall over a couple of seconds. A frame missed between two
// looks is still counted from the distance fallen; the frame spent on the bottom row is not,
// which errs on the slow side.
double frames_per_second() {
    DWORD start = GetTickCount();
    int last = enemy_mark(read_screen());
    int frames = 0;
    bool moved = false; // counting starts at the first move, the start of a frame
    DWORD first_move = 0;
    DWORD last_move = 0;
    while (GetTickCount() - start < pace_window_ms) {
        Sleep(poll_ms);
        int mark = enemy_mark(read_screen());
        if (mark < 0 || mark == last)
            continue;
        DWORD now = GetTickCount();
        if (!moved)
            first_move = now;
        else if (last >= 0)
            frames += (mark - last + field_rows) % field_rows;
        moved = true;
        last_move = now;
        last = mark;
    }
    if (frames == 0 || last_move == first_move)
        return 0;
    return frames * 1000.0 / (last_move - first_move);
}

// Waits until the enemy has moved `frames` times, so a check sees the screen that a whole
// frame drew, and not only what stood there before.
bool wait_frames(int frames, DWORD ms) {
    DWORD deadline = GetTickCount() + ms;
    int last = enemy_mark(read_screen());
    while (frames > 0) {
        if (!before(deadline))
            return false;
        Sleep(poll_ms);
        int mark = enemy_mark(read_screen());
        if (mark != last) {
            last = mark;
            --frames;
        }
    }
    return true;
}

std::string shown(const std::wstring& row) {
    return "\"" + utf8(row) + "\"";
}

struct screen_text {
    const char* name;
    int row;
    const wchar_t* text;
};

const screen_text game_texts[] = {
    {"score line", score_row, score_text},
    {"keys help", keys_row, keys_text},
    {"fire help", fire_row, fire_text},
};

void check_texts(const char* where) {
    std::vector<std::wstring> rows = read_screen();
    for (const screen_text& t : game_texts) {
        std::wstring seen = row_of(rows, t.row);
        report(seen == t.text, std::string(t.name) + " under " + where + " reads " + shown(seen) +
                                   ", wanted " + shown(t.text));
    }
}

// The texts must not depend on the code page the console happens to be in: its own, the Chinese
// one (where a character whose two bytes reach the console in two writes is lost), UTF-8, and
// one that has no Chinese at all.
struct code_page {
    UINT number;
    const char* name;
};

const code_page code_pages[] = {{936, "code page 936"}, {65001, "UTF-8"}, {437, "code page 437"}};

bool await_first_frame() {
    if (wait_for_row(field_rows - 1, border, start_deadline_ms))
        return true;
    report(false, "no frame drawn: the field's bottom border never showed");
    return false;
}

// The game: frames drawn, the cursor hidden, and the texts right under each code page.
void check_frames() {
    if (!await_first_frame())
        return;
    CONSOLE_CURSOR_INFO cursor = {};
    GetConsoleCursorInfo(screen, &cursor);
    report(!cursor.bVisible, "cursor hidden");

    check_texts("the console's own code page");
    UINT own = GetConsoleOutputCP();
    for (const code_page& cp : code_pages) {
        if (!SetConsoleOutputCP(cp.number)) {
            report(false, std::string("the console takes ") + cp.name);
            continue;
        }
        // Two whole frames drawn in this code page.
        if (!wait_frames(3, 5000)) {
            report(false, std::string("frames under ") + cp.name);
            continue;
        }
        check_texts(cp.name);
    }
    SetConsoleOutputCP(own);
}

// Three presses of "a", however they come, move the plane's nose three columns left within
// `ms`, and no further. Columns are counted from 1, as the frame shows them.
void expect_three_moves_left(int from, DWORD ms, const std::string& how) {
    DWORD deadline = GetTickCount() + ms;
    int at = from;
    while (at != from - 3 && before(deadline)) {
        Sleep(poll_ms);
        at = nose_column(read_screen()) + 1;
    }
    // And no further: a few more frames must leave it there.
    bool settled = at == from - 3 && wait_frames(4, 5000);
    if (settled)
        at = nose_column_when_seen() + 1;
    report(from > 0 && settled && at == from - 3,
           "three presses of a " + how + " moved the plane from column " + std::to_string(from) +
               " to " + std::to_string(at) + ", wanted " + std::to_string(from - 3));
}

// The game: three presses of "a" move the plane three columns, from column FROM when given.
void check_keys() {
    if (!await_first_frame())
        return;
    int from = nose_column_when_seen() + 1;
    if (start_column != 0) {
        report(from == start_column, "the plane starts in column " + std::to_string(from) +
                                         ", wanted " + std::to_string(start_column));
    }
    type_keys(L"aaa");
    // One key is taken a frame: three frames, with a generous margin for a slow machine.
    expect_three_moves_left(from, 5000, "put into the console's input");
}

// The tree tool: typing is echoed after the prompt, where it left the cursor. Enter then ends the
// program, and with it Wine's console and every process attached to it, this one included:
// nothing can be checked after that.
void check_prompt() {
    if (!wait_for_row(0, prompt_text, start_deadline_ms)) {
        report(false, "prompt reads " + shown(row_of(read_screen(), 0)) + ", wanted " +
                          shown(prompt_text));
        return;
    }
    report(true, "prompt reads " + shown(prompt_text));
    type_keys(L"A(B,C)");
    std::wstring echoed = std::wstring(prompt_text) + L"A(B,C)";
    bool right = wait_for_row(0, echoed, 10000);
    report(right, "tree typed after the prompt: " + shown(row_of(read_screen(), 0)) + ", wanted " +
                      shown(echoed));
    finish();
    type_keys(L"\r");
}

// The game's frames a second, for the benchmark: a measure, which passes once a frame is drawn.
void measure_pace() {
    if (!await_first_frame())
        return;
    char line[80];
    std::snprintf(line, sizeof line, "%.1f frames a second", frames_per_second());
    report(true, line);
}

struct command {
    const char* name;
    void (*run)();
};

const command commands[] = {
    {"frames", check_frames},
    {"keys", check_keys},
    {"prompt", check_prompt},
    {"pace", measure_pace},
};

} // namespace

// A line a check, then one on whether all passed: status 0, 1 when one failed, 2 when no console of
// PROGRAM could be reached.
int main(int argc, char** argv) {
    for (const command& c : commands) {
        bool with_column = argc == 4 && std::strcmp(argv[1], "keys") == 0;
        if ((argc != 3 && !with_column) || std::strcmp(argv[1], c.name) != 0)
            continue;
        if (with_column) {
            start_column = std::atoi(argv[3]);
            if (start_column <= 0)
                break;
        }
        command_name = c.name;
        std::wstring exe(argv[2], argv[2] + std::strlen(argv[2]));
        if (!attach_to(exe.c_str()))
            return 2;
        c.run();
        finish();
        return failures == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: console_check frames|keys|prompt|pace PROGRAM.exe\n"
                         "       console_check keys PROGRAM.exe FROM\n");
    return 2;
}
