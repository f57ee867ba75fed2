#include "stdinbuf.h"

#include <io.h>

// The run-time's own read keeps standard input in text mode, as std::cin has it: CR LF becomes a
// line feed and Ctrl-Z ends the input.
long read_standard_input(char* into, std::size_t size) {
    return _read(0, into, static_cast<unsigned>(size));
}
