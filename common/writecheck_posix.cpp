#include "writecheck.h"

#include "retry_posix.h"

#include <cerrno>
#include <unistd.h>

long write_standard_output(const char* from, std::size_t size) {
    for (;;) {
        ssize_t n = write(STDOUT_FILENO, from, size);
        if (n >= 0 || !worth_retrying(STDOUT_FILENO, POLLOUT))
            return static_cast<long>(n);
    }
}

int close_standard_output() {
    // After an interrupted close the descriptor is gone all the same (Linux): not retried.
    if (close(STDOUT_FILENO) == 0 || errno == EBADF || errno == EINTR)
        return 0;
    return errno;
}
