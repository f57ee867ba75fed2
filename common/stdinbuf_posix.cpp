/*
 * Reads, classifies and sets back descriptor 0 with plain POSIX calls, keeping no state between
 * them.
 */
#include "stdinbuf.h"

#include "retry_posix.h"

#include <cerrno>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

long read_standard_input(char* into, std::size_t size) {
    for (;;) {
        ssize_t n = read(STDIN_FILENO, into, size);
        if (n >= 0 || !worth_retrying(STDIN_FILENO, POLLIN))
            return static_cast<long>(n);
    }
}

input_kind standard_input_kind() {
    if (isatty(STDIN_FILENO) == 1)
        return input_terminal;
    // A pipe has no place to report, so lseek fails there and the input counts as a stream.
    return lseek(STDIN_FILENO, 0, SEEK_CUR) >= 0 ? input_seekable : input_stream;
}

bool seek_standard_input_back(std::size_t count) {
    return lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR) >= 0;
}
