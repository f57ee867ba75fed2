#include "arguments.h"

// A Windows user types the examples in cmd.exe, whose quoting is not a POSIX shell's, and asks
// for help there with "/?".
const help_shell native_shell = windows_cmd;
