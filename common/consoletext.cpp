#include "consoletext.h"

#include "stdoutbuf.h"

#include <iostream>

const char* console_bytes(const console_text& text) {
    return utf8_console() ? text.utf8 : text.gbk;
}

void write_console_text(const console_text& text) {
    // A Windows console is given the text as characters by the buffer under std::cout.
    watch_standard_output();
    std::cout << console_bytes(text);
}
