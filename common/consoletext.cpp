#include "consoletext.h"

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
    // What std::cout holds comes first on the screen.
    if (!std::cout.flush() || std::fflush(stdout) != 0 ||
        !write_gbk_to_console(text.gbk, std::strlen(text.gbk)))
        std::cout.setstate(std::ios::badbit);
}
