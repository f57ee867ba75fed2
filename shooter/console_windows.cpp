#include "console.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <conio.h>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The cursor as the user had it, put back when the game ends.
CONSOLE_CURSOR_INFO saved_cursor = {};
volatile LONG cursor_saved = 0;

// The console's keyboard, whatever standard input is: the handle _kbhit and _getch read from
// is the console's own too. Null when the process has no console; standard input's bytes are
// the keys then.
HANDLE keyboard = nullptr;

// Held while a key is taken and while the keys not taken are dropped: dropped between _kbhit and
// _getch, they would leave _getch waiting as the process ends, and Wine hands such a read, its
// process gone, the next key typed at the console. Dropped once: at the exit that follows, the
// lock may belong to a thread the exit has already ended.
CRITICAL_SECTION taking_keys;
volatile LONG keys_dropped = 0;

HANDLE output() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

HANDLE input() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

// Runs on a thread of the system's own when the user presses Ctrl-C or closes the window; the
// default handling that follows ends the process.
BOOL WINAPI on_console_event(DWORD) {
    console_leave_game_mode();
    return FALSE;
}

// Not a console: straight from the handle, not through the run-time's text mode, which would
// end the input at a Ctrl-Z byte and fold CR LF.
int read_input_byte() {
    unsigned char byte = 0;
    DWORD got = 0;
    if (ReadFile(input(), &byte, 1, &got, nullptr) && got == 1)
        return byte;
    return console_input_ended;
}

// Some pipes cannot be asked how much they hold (under Wine one a Unix shell made, on Windows a
// socket), and a read of an empty one waits: a thread of its own reads such a pipe, one byte
// ahead of the frame loop.
bool relaying = false;
volatile LONG relayed_byte = console_no_byte;
HANDLE relayed_byte_taken = nullptr;
HANDLE relayed_byte_stored = nullptr;

DWORD WINAPI relay_input(void*) {
    for (;;) {
        int byte = read_input_byte();
        InterlockedExchange(&relayed_byte, byte);
        SetEvent(relayed_byte_stored);
        if (byte == console_input_ended)
            return 0;
        WaitForSingleObject(relayed_byte_taken, INFINITE);
    }
}

bool pipe_can_be_asked() {
    DWORD available = 0;
    return PeekNamedPipe(input(), nullptr, 0, nullptr, &available, nullptr) ||
           GetLastError() == ERROR_BROKEN_PIPE;
}

// The first read is waited for, briefly: bytes already in the pipe, or its end, are then seen
// from the first frame on, as with a pipe that can be asked. Only an open, empty pipe makes the
// game start that much later. Without a thread the game goes on as if the input had ended.
void start_relay() {
    relaying = true;
    relayed_byte_taken = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    relayed_byte_stored = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE thread = nullptr;
    if (relayed_byte_taken != nullptr && relayed_byte_stored != nullptr)
        thread = CreateThread(nullptr, 0, relay_input, nullptr, 0, nullptr);
    if (thread == nullptr) {
        InterlockedExchange(&relayed_byte, console_input_ended);
        return;
    }
    CloseHandle(thread);
    WaitForSingleObject(relayed_byte_stored, 200);
}

bool relayed_byte_ready() {
    return InterlockedCompareExchange(&relayed_byte, console_no_byte, console_no_byte) !=
           console_no_byte;
}

int take_relayed_byte() {
    LONG byte = InterlockedExchange(&relayed_byte, console_no_byte);
    if (byte == console_input_ended)
        InterlockedExchange(&relayed_byte, console_input_ended); // ended for good
    else if (byte != console_no_byte)
        SetEvent(relayed_byte_taken);
    return byte;
}

// A file always has a byte or its end, and so has a pipe whose writer has gone. A pipe that fails
// to answer has no byte for now: reading it could wait for good.
bool input_ready() {
    if (relaying)
        return relayed_byte_ready();
    if (GetFileType(input()) != FILE_TYPE_PIPE)
        return true;
    DWORD available = 0;
    if (PeekNamedPipe(input(), nullptr, 0, nullptr, &available, nullptr))
        return available > 0;
    return GetLastError() == ERROR_BROKEN_PIPE;
}

} // namespace

// The console keyboard already gives key presses one at a time and without echo (_getch), so
// game mode only has to keep the cursor to give back.
void console_enter_game_mode() {
    HANDLE console_in =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (console_in != INVALID_HANDLE_VALUE && GetConsoleMode(console_in, &mode)) {
        InitializeCriticalSection(&taking_keys);
        keyboard = console_in;
    } else {
        if (console_in != INVALID_HANDLE_VALUE)
            CloseHandle(console_in);
        if (GetFileType(input()) == FILE_TYPE_PIPE && !pipe_can_be_asked())
            start_relay();
    }
    if (GetConsoleCursorInfo(output(), &saved_cursor))
        cursor_saved = 1;
    SetConsoleCtrlHandler(on_console_event, TRUE);
    std::atexit(console_leave_game_mode);
}

// Keys typed for the game and not yet taken would reach whatever reads the console next: cmd.exe
// would take them for the start of its next command line.
void console_leave_game_mode() {
    if (keyboard != nullptr && InterlockedExchange(&keys_dropped, 1) == 0) {
        EnterCriticalSection(&taking_keys);
        FlushConsoleInputBuffer(keyboard);
        LeaveCriticalSection(&taking_keys);
    }
    if (!cursor_saved)
        return;
    CONSOLE_CURSOR_INFO shown = saved_cursor;
    shown.bVisible = TRUE;
    SetConsoleCursorInfo(output(), &shown);
}

// No jobs, and no size told: Wine's terminal console reports its size only as the game starts,
// and a size gone stale could hide the game for good.
console_screen console_frame_start() {
    return {false, false, 0, 0};
}

// Where standard output is not a console these calls fail, which is what the game wants there.
void console_hide_cursor(std::string&) {
    CONSOLE_CURSOR_INFO hidden = {};
    hidden.dwSize = 1;
    hidden.bVisible = FALSE;
    SetConsoleCursorInfo(output(), &hidden);
}

void console_clear_screen(std::string&) {}

void console_move_to(std::string&, int x, int y) {
    COORD at = {};
    at.X = static_cast<SHORT>(x);
    at.Y = static_cast<SHORT>(y);
    SetConsoleCursorPosition(output(), at);
}

bool console_write_frame(const std::string& frame) {
    return static_cast<bool>((std::cout << frame).flush());
}

// Wine's console on a terminal hands over the keys typed there only while something waits on
// its input: peeking alone never sees them. A wait that gives up at once is enough, and on
// Windows itself it costs nothing.
bool console_byte_ready() {
    if (keyboard == nullptr)
        return input_ready();
    WaitForSingleObject(keyboard, 0);
    return _kbhit() != 0;
}

int console_read_byte() {
    if (keyboard != nullptr) {
        EnterCriticalSection(&taking_keys);
        int key = _kbhit() ? _getch() & 0xff : console_no_byte;
        LeaveCriticalSection(&taking_keys);
        return key;
    }
    if (relaying)
        return take_relayed_byte();
    return read_input_byte();
}

void console_frame_pause() {
    Sleep(40);
}
