#include "stdoutbuf.h"

#include "consoletext.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// A process has one console: a standard handle that is a console is the one standard output
// writes to, when that is a console too.
bool console_mode(DWORD handle, DWORD& mode) {
    return console_takes_characters() && GetConsoleMode(GetStdHandle(handle), &mode) != 0;
}

} // namespace

bool errors_share_output_terminal() {
    static const bool answer = [] {
        DWORD mode = 0;
        return console_mode(STD_ERROR_HANDLE, mode);
    }();
    return answer;
}

bool typing_echoes_on_output_terminal() {
    static const bool answer = [] {
        DWORD mode = 0;
        return console_mode(STD_INPUT_HANDLE, mode) && (mode & ENABLE_ECHO_INPUT) != 0;
    }();
    return answer;
}
