#pragma once

#include <cstddef>

// A text the programs show in Chinese, in the two encodings a console may expect: GBK (code
// page 936, what the console of the programs' own target displays) and UTF-8 (what a Linux
// terminal displays under a UTF-8 locale).
struct console_text {
    const char* gbk;
    const char* utf8;
};

// The form of `text` to write to standard output. GBK wherever the bytes may be read by
// something other than a person (a pipe, a file) and on any console that is not UTF-8; UTF-8
// only when standard output is a terminal whose locale uses UTF-8.
const char* console_bytes(const console_text& text);

// Whether standard output is a terminal that shows UTF-8. Decided once per process.
bool utf8_console();
// Whether standard output is a console that shows the Chinese texts console_bytes gives it: a
// terminal whose locale is UTF-8 or GBK (or GB18030 or GB2312, where they are the same bytes),
// or a Windows console. Decided once per process.
bool console_shows_chinese();

// Whether standard output is a console that is given characters rather than bytes: a Windows
// console, which then shows the GBK texts right whatever its code page. Decided once per
// process.
bool console_takes_characters();
// Writes `size` GBK bytes to that console as its characters, whole and in as few calls as it
// takes: the run-time's stdout would hand them over a byte a call, slow on some consoles and
// cutting each Chinese character in two. False when they did not all arrive. Only where
// console_takes_characters() says yes.
bool write_gbk_to_console(const char* gbk, std::size_t size);

// Writes `text` to standard output through std::cout, in the form console_bytes picks. A Windows
// console is given it as characters (see stdoutbuf.h), which it shows right whatever its code
// page.
void write_console_text(const console_text& text);
