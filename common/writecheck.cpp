#include "writecheck.h"

#include "program.h"

#include <cstdio>
#include <iostream>

int output_status() {
    // Both layers: the streams' own buffer, then the C run-time's, which the streams write into.
    bool ok = static_cast<bool>(std::cout.flush());
    ok = std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && ok;
    return ok ? 0 : output_failed();
}

int output_failed() {
    report_error("write error on standard output");
    return 1;
}
