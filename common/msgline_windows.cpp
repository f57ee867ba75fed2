#include "msgline.h"

#include <cstdio>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// A process has one console: a standard handle that is a console is the one standard output
// writes to, when that is a console too.
bool console_mode(DWORD handle, DWORD& mode) {
    DWORD output_mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &output_mode) != 0 &&
           GetConsoleMode(GetStdHandle(handle), &mode) != 0;
}

} // namespace

bool errors_on_output_terminal() {
    static const bool answer = [] {
        DWORD mode = 0;
        return console_mode(STD_ERROR_HANDLE, mode);
    }();
    return answer;
}

// A console shows what is typed only as a read takes it, after all that was written before.
// (Its count of input events would say otherwise: the release of the Enter that ended the last
// line, which no read takes, waits there as one.)
bool typing_echoes_after_output() {
    static const bool answer = [] {
        DWORD mode = 0;
        return console_mode(STD_INPUT_HANDLE, mode) && (mode & ENABLE_ECHO_INPUT) != 0;
    }();
    return answer;
}

// Through the run-time's stderr, in text mode as standard output is: a line feed as CR LF.
bool write_standard_error(const char* bytes, std::size_t size) {
    return std::fwrite(bytes, 1, size, stderr) == size;
}
