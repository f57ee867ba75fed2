#include "stdinbuf.h"

#include <cerrno>
#include <unistd.h>

long read_standard_input(char* into, std::size_t size) {
    for (;;) {
        ssize_t n = read(STDIN_FILENO, into, size);
        // A signal that interrupts the wait is no fault of the input.
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}
