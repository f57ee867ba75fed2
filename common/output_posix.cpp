#include "outbuf.h"

#include "retry_posix.h"

#include <cerrno>
#include <unistd.h>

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

int close_standard_output() {
    // After an interrupted close the descriptor is gone all the same (Linux): not retried.
    if (close(STDOUT_FILENO) == 0 || errno == EBADF || errno == EINTR)
        return 0;
    return errno;
}
