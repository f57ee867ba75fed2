/*
 * Reads standard input, repeating a read that a signal interrupted or a non-blocking descriptor
 * turned away.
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
