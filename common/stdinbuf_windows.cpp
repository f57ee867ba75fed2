#include "stdinbuf.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>

// The run-time's own read keeps standard input in text mode, as std::cin has it: CR LF becomes a
// line feed and Ctrl-Z ends the input.
long read_standard_input(char* into, std::size_t size) {
    return _read(0, into, static_cast<unsigned>(size));
}

// In text mode a count of bytes read gives no place in a file, since a CR LF arrives as one line
// feed: a file is read as a pipe is, a byte at a time, and the run-time's read stops just after
// each. What is read that way is the white space before a word and the word.
input_kind standard_input_kind() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 ? input_terminal
                                                                      : input_stream;
}

bool seek_standard_input_back(std::size_t) {
    return false;
}
