#pragma once

// A text the programs show in Chinese, in the two encodings a console may expect: GBK (code
// page 936, what the console of the programs' own target displays) and UTF-8 (what a Linux
// terminal displays under a UTF-8 locale).
struct console_text {
    const char* gbk;
    const char* utf8;
};

// Whether standard output is a terminal that shows UTF-8. Decided once per process.
bool utf8_console();
// Whether standard output is a console that shows the Chinese texts console_bytes gives it: a
// terminal whose locale is UTF-8 or GBK (or GB18030 or GB2312, where they are the same bytes),
// or a Windows console. Decided once per process.
bool console_shows_chinese();

// GBK wherever something other than a person may read the bytes (a pipe, a file) and on any
// console that is not UTF-8; a Windows console is given the GBK as characters (output.h), which it
// shows right whatever its code page.
inline const char* console_bytes(const console_text& text) {
    return utf8_console() ? text.utf8 : text.gbk;
}
