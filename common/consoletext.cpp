#include "consoletext.h"

#include "writecheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

const char* console_bytes(const console_text& text) {
    return utf8_console() ? text.utf8 : text.gbk;
}

void write_console_text(const console_text& text) {
    if (!console_takes_characters()) {
        std::cout << console_bytes(text);
        return;
    }
    // What std::cout holds comes first on the screen. A console call that fails sets no errno.
    errno = 0;
    if (!std::cout.flush() || std::fflush(stdout) != 0 ||
        !write_gbk_to_console(text.gbk, std::strlen(text.gbk)))
        note_output_error(errno);
}
