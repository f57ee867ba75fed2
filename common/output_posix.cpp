#include "output.h"

#include "retry_posix.h"

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Every pseudo-terminal has the st_dev of devpts: only st_rdev tells one from another.
bool on_output_terminal(int fd) {
    struct stat mine {};
    struct stat output {};
    return isatty(fd) == 1 && isatty(STDOUT_FILENO) == 1 && fstat(fd, &mine) == 0 &&
           fstat(STDOUT_FILENO, &output) == 0 && mine.st_rdev == output.st_rdev;
}

// What a write took of the bytes, the rest follows.
bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && worth_retrying(fd, POLLOUT))
            continue;
        // A write that took nothing and said nothing would be tried for ever.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// A terminal takes bytes.
bool console_takes_characters() {
    return false;
}

bool write_to_console(const char* /*gbk*/, std::size_t /*size*/) {
    return false;
}

bool write_standard_output(const char* bytes, std::size_t size) {
    return write_all(STDOUT_FILENO, bytes, size);
}

bool write_standard_error(const char* bytes, std::size_t size) {
    return write_all(STDERR_FILENO, bytes, size);
}

int close_standard_output() {
    // After an interrupted close the descriptor is gone all the same (Linux): not retried.
    if (close(STDOUT_FILENO) == 0 || errno == EBADF || errno == EINTR)
        return 0;
    return errno;
}

bool errors_on_output_terminal() {
    static const bool answer = on_output_terminal(STDERR_FILENO);
    return answer;
}

// A line typed ahead, already waiting, was echoed before the output that came after it.
bool typing_echoes_after_output() {
    static const bool echoes = [] {
        struct termios settings {};
        return on_output_terminal(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &settings) == 0 &&
               (settings.c_lflag & ECHO) != 0;
    }();
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    return echoes && poll(&input, 1, 0) == 0;
}
