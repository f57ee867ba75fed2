#include "outputstatus.h"

#include "program.h"
#include "writecheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

int output_status() {
    if (!std::cout.flush())
        return output_failed();
    // Whatever went through the C run-time's stdout instead, in case anything did.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        return output_failed(errno);
    if (int error = close_buffered_output())
        return output_failed(error);
    return 0;
}

int output_failed(int error) {
    if (error == 0)
        error = EIO;
    // Composed where no allocation can fail: the heap probe ends with none of the heap left.
    char what[160];
    int composed = std::snprintf(what, sizeof what, "write error on standard output: %s",
                                 std::strerror(error));
    report_error(composed > 0 ? what : "write error on standard output");
    return 1;
}

int output_failed() {
    return output_failed(output_error());
}
