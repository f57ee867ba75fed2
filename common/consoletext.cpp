#include "consoletext.h"

const char* console_form(const console_text& text) {
    return utf8_console() ? text.utf8 : text.gbk;
}
