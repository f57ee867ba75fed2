/*
 * Tells by device number whether two descriptors reach one terminal; each answer is kept from its
 * first call, so a later redirection or echo change goes unnoticed.
 */
#include "stdoutbuf.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The same terminal is the same device, whatever descriptor or name reaches it.
bool same_terminal_as_output(int fd) {
    struct stat mine {};
    struct stat output {};
    // st_rdev is the terminal device itself; st_dev is the file system holding its node, which
    // different terminals can share.
    return isatty(fd) == 1 && isatty(STDOUT_FILENO) == 1 && fstat(fd, &mine) == 0 &&
           fstat(STDOUT_FILENO, &output) == 0 && mine.st_rdev == output.st_rdev;
}

} // namespace

bool errors_share_output_terminal() {
    static const bool answer = same_terminal_as_output(STDERR_FILENO);
    return answer;
}

bool typing_echoes_on_output_terminal() {
    static const bool answer = [] {
        struct termios settings {};
        return same_terminal_as_output(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &settings) == 0 &&
               (settings.c_lflag & ECHO) != 0;
    }();
    return answer;
}
