// A stand-in for cmd.exe, to see what a program leaves in the console's input: it ignores Ctrl-C
// as cmd does, by a handler that takes the event (SetConsoleCtrlHandler(NULL, TRUE) would be
// inherited), runs the program, then types "after" and Enter and reads the console's next line.
//
//   cmd_standin PROGRAM.exe    writes `status 0xS` and `line "LINE"` on standard error, LINE
//                              "after" where nothing was left; 1 past a minute, 2 on a failure

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD end_deadline_ms = 60000;

BOOL WINAPI take_the_event(DWORD) {
    return TRUE;
}

// Typed into the console's input, not at the terminal that shows Wine's console: Wine reads that
// terminal unreliably once a Ctrl-C typed there has interrupted it.
void type_line(HANDLE keyboard, const char* text) {
    std::vector<INPUT_RECORD> events;
    for (const char* key = text; *key != '\0'; ++key) {
        INPUT_RECORD press = {};
        press.EventType = KEY_EVENT;
        press.Event.KeyEvent.bKeyDown = TRUE;
        press.Event.KeyEvent.wRepeatCount = 1;
        press.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(VkKeyScanA(*key) & 0xff);
        press.Event.KeyEvent.uChar.AsciiChar = *key;
        events.push_back(press);
        press.Event.KeyEvent.bKeyDown = FALSE;
        events.push_back(press);
    }
    DWORD written = 0;
    WriteConsoleInputA(keyboard, events.data(), static_cast<DWORD>(events.size()), &written);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cmd_standin PROGRAM.exe\n");
        return 2;
    }
    SetConsoleCtrlHandler(take_the_event, TRUE);
    std::string command = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION child = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                        &child)) {
        std::fprintf(stderr, "cmd_standin: %s cannot be started: error %lu\n", argv[1],
                     GetLastError());
        return 2;
    }
    if (WaitForSingleObject(child.hProcess, end_deadline_ms) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "cmd_standin: %s did not end within a minute\n", argv[1]);
        TerminateProcess(child.hProcess, 1);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    std::fprintf(stderr, "status 0x%lx\n", status);

    HANDLE keyboard =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // A line at a time, as cmd reads its command lines, whatever mode the program left.
    SetConsoleMode(keyboard, ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    type_line(keyboard, "after\r");
    char line[256];
    DWORD got = 0;
    if (!ReadConsoleA(keyboard, line, sizeof line, &got, nullptr)) {
        std::fprintf(stderr, "cmd_standin: the console cannot be read: error %lu\n",
                     GetLastError());
        return 2;
    }
    std::string text(line, got);
    text.erase(text.find_last_not_of("\r\n") + 1);
    std::fprintf(stderr, "line \"%s\"\n", text.c_str());
    return 0;
}
