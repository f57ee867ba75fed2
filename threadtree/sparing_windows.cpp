#include "sparing.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// In text mode a count of bytes read gives no place in a file, since a CR LF arrives as one line
// feed: a file is read as a pipe is, a byte at a time, and the run-time's read stops just after
// each. What is read that way is the white space before a word and the word.
void take_only_what_is_used(stdin_buffer& buffer) {
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 0)
        buffer.limit_reads(1);
}

void give_back(stdin_buffer& /*buffer*/) {}
