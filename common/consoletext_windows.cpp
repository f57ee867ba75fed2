#include "consoletext.h"

#include "outbuf.h"

// The bytes are GBK everywhere: what a pipe or a file gets, and what the target's console shows
// under code page 936. (A console is given characters instead: see outbuf.h.)
bool utf8_console() {
    return false;
}

// It is given characters, whatever its code page.
bool console_shows_chinese() {
    return console_takes_characters();
}
