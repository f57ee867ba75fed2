#include "consoletext.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace {

HANDLE output() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

bool write_wide(const std::wstring& wide) {
    const wchar_t* left = wide.data();
    DWORD count = static_cast<DWORD>(wide.size());
    while (count > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(output(), left, count, &written, nullptr) || written == 0)
            return false;
        left += written;
        count -= written;
    }
    return true;
}

} // namespace

// The bytes are GBK everywhere: what a pipe or a file gets, and what the target's console shows
// under code page 936. (A console is given characters instead: see write_gbk_to_console.)
bool utf8_console() {
    return false;
}

bool console_takes_characters() {
    static const bool answer = [] {
        DWORD mode = 0;
        return GetConsoleMode(output(), &mode) != 0;
    }();
    return answer;
}

// It is given characters, whatever its code page.
bool console_shows_chinese() {
    return console_takes_characters();
}

bool write_gbk_to_console(const char* gbk, std::size_t size) {
    int length = static_cast<int>(size);
    int wide_size = MultiByteToWideChar(936, 0, gbk, length, nullptr, 0);
    if (wide_size <= 0) {
        // No code page 936 on this system: the bytes as they are, still in one call.
        DWORD written = 0;
        return WriteConsoleA(output(), gbk, static_cast<DWORD>(size), &written, nullptr) &&
               written == size;
    }
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(936, 0, gbk, length, &wide[0], wide_size);
    return write_wide(wide);
}
