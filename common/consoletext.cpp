#include "consoletext.h"

const char* console_bytes(const console_text& text) {
    return utf8_console() ? text.utf8 : text.gbk;
}
