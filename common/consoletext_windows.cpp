#include "consoletext.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// The GBK text as the console's characters. Empty when the system has no code page 936.
std::wstring from_gbk(const char* gbk) {
    int size = MultiByteToWideChar(936, 0, gbk, -1, nullptr, 0);
    if (size <= 1)
        return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(936, 0, gbk, -1, &wide[0], size);
    wide.pop_back(); // the NUL
    return wide;
}

bool write_wide(HANDLE console, const std::wstring& wide) {
    const wchar_t* left = wide.data();
    DWORD count = static_cast<DWORD>(wide.size());
    while (count > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, left, count, &written, nullptr) || written == 0)
            return false;
        left += written;
        count -= written;
    }
    return true;
}

} // namespace

// The bytes are GBK everywhere: what a pipe or a file gets, and what the target's console shows
// under code page 936. (write_console_text gives a console characters instead.)
bool utf8_console() {
    return false;
}

// The run-time's stdout would hand a console the bytes one call each, cutting each Chinese
// character in two; a pipe or a file gets the GBK bytes as they are.
void write_console_text(const console_text& text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    std::wstring wide = GetConsoleMode(out, &mode) ? from_gbk(text.gbk) : std::wstring();
    if (wide.empty()) {
        std::cout << text.gbk;
        return;
    }
    // What std::cout holds comes first on the screen.
    if (!std::cout.flush() || std::fflush(stdout) != 0 || !write_wide(out, wide))
        std::cout.setstate(std::ios::badbit);
}
