#include "outbuf.h"

#include <cerrno>
#include <io.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

HANDLE output() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

} // namespace

bool console_takes_characters() {
    static const bool answer = [] {
        DWORD mode = 0;
        return GetConsoleMode(output(), &mode) != 0;
    }();
    return answer;
}

// The buffer hands over at most output_buffer::size_max bytes, which make as many characters at
// most: converted here, a failed allocation cannot pass for a failed write.
bool write_to_console(const char* gbk, std::size_t size) {
    static wchar_t wide[output_buffer::size_max];
    int length = MultiByteToWideChar(936, 0, gbk, static_cast<int>(size), wide,
                                     static_cast<int>(output_buffer::size_max));
    DWORD written = 0;
    if (length <= 0) // no code page 936 on this system: the bytes as they are
        return WriteConsoleA(output(), gbk, static_cast<DWORD>(size), &written, nullptr) &&
               written == size;
    const wchar_t* left = wide;
    for (auto count = static_cast<DWORD>(length); count > 0; count -= written, left += written)
        if (!WriteConsoleW(output(), left, count, &written, nullptr) || written == 0)
            return false;
    return true;
}

// The run-time's own write keeps standard output in text mode, as its stdout has it: a line feed
// reaches a file or a pipe as CR LF, and the count returned is of the bytes given.
bool write_standard_output(const char* bytes, std::size_t size) {
    while (size > 0) {
        int n = _write(1, bytes, static_cast<unsigned>(size));
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int close_standard_output() {
    if (_close(1) == 0 || errno == EBADF)
        return 0;
    return errno;
}
