#include "console.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <conio.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The cursor as the user had it, put back when the game ends.
CONSOLE_CURSOR_INFO saved_cursor = {};
volatile LONG cursor_saved = 0;

bool in_is_console = false;

HANDLE output() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

bool output_is_console() {
    static const bool answer = [] {
        DWORD mode = 0;
        return GetConsoleMode(output(), &mode) != 0;
    }();
    return answer;
}

// The frame's texts are GBK. Handed to the console as UTF-16 they read right whatever its code
// page; the run-time's stdout would hand them over a byte a call, which is slow on some consoles
// (Wine's draws about a frame a second) and cuts each Chinese character in two.
bool write_to_console(const std::string& frame) {
    static std::wstring wide;
    int size =
        MultiByteToWideChar(936, 0, frame.data(), static_cast<int>(frame.size()), nullptr, 0);
    if (size <= 0) {
        // No code page 936 on this system: the bytes as they are, still in one call.
        DWORD written = 0;
        return WriteConsoleA(output(), frame.data(), static_cast<DWORD>(frame.size()), &written,
                             nullptr) &&
               written == frame.size();
    }
    wide.resize(static_cast<std::size_t>(size));
    MultiByteToWideChar(936, 0, frame.data(), static_cast<int>(frame.size()), &wide[0], size);
    const wchar_t* left = wide.data();
    DWORD count = static_cast<DWORD>(wide.size());
    while (count > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(output(), left, count, &written, nullptr) || written == 0)
            return false;
        left += written;
        count -= written;
    }
    return true;
}

// Runs on a thread of the system's own when the user presses Ctrl-C or closes the window; the
// default handling that follows ends the process.
BOOL WINAPI on_console_event(DWORD) {
    console_leave_game_mode();
    return FALSE;
}

// Whether a byte can be taken without waiting. A pipe is asked how much it holds; a file always
// has a byte or its end, and so does a pipe whose writer has gone (the read then finds the end).
bool input_ready() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (GetFileType(in) != FILE_TYPE_PIPE)
        return true;
    DWORD available = 0;
    if (!PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr))
        return true;
    return available > 0;
}

} // namespace

// The console keyboard already gives key presses one at a time and without echo (_getch), so
// game mode only has to keep the cursor to give back.
void console_enter_game_mode() {
    DWORD mode = 0;
    in_is_console = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
    if (GetConsoleCursorInfo(output(), &saved_cursor))
        cursor_saved = 1;
    SetConsoleCtrlHandler(on_console_event, TRUE);
    std::atexit(console_leave_game_mode);
}

void console_leave_game_mode() {
    if (!cursor_saved)
        return;
    CONSOLE_CURSOR_INFO shown = saved_cursor;
    shown.bVisible = TRUE;
    SetConsoleCursorInfo(output(), &shown);
}

// Where standard output is not a console these calls fail, which is what the game wants there.
void console_hide_cursor(std::string&) {
    CONSOLE_CURSOR_INFO hidden = {};
    hidden.dwSize = 1;
    hidden.bVisible = FALSE;
    SetConsoleCursorInfo(output(), &hidden);
}

void console_move_to(std::string&, int x, int y) {
    COORD at = {};
    at.X = static_cast<SHORT>(x);
    at.Y = static_cast<SHORT>(y);
    SetConsoleCursorPosition(output(), at);
}

// A pipe or a file gets the frame through the run-time's standard output in text mode, so each
// '\n' reaches it as CR LF. Flushed at once: the next frame moves the cursor before it writes.
bool console_write_frame(const std::string& frame) {
    if (output_is_console())
        return std::fflush(stdout) == 0 && write_to_console(frame);
    std::size_t written = std::fwrite(frame.data(), 1, frame.size(), stdout);
    return std::fflush(stdout) == 0 && written == frame.size();
}

bool console_byte_ready() {
    return in_is_console ? _kbhit() != 0 : input_ready();
}

// Not a console: straight from the handle, not through the run-time's text mode, which would
// end the input at a Ctrl-Z byte and fold CR LF.
int console_read_byte() {
    if (in_is_console)
        return _getch() & 0xff;
    unsigned char byte = 0;
    DWORD got = 0;
    if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) && got == 1)
        return byte;
    return console_input_ended;
}

void console_frame_pause() {
    Sleep(40);
}
