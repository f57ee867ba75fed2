#include "writecheck.h"

#include <cerrno>
#include <io.h>

// The run-time's own write keeps standard output in text mode, as its stdout has it: a line feed
// reaches a file or a pipe as CR LF, and the count returned is of the bytes given.
long write_standard_output(const char* from, std::size_t size) {
    return _write(1, from, static_cast<unsigned>(size));
}

int close_standard_output() {
    if (_close(1) == 0 || errno == EBADF)
        return 0;
    return errno;
}
