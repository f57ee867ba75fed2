#include "msgline.h"

#include "retry_posix.h"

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

} // namespace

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

bool write_standard_error(const char* bytes, std::size_t size) {
    return write_all(STDERR_FILENO, bytes, size);
}
