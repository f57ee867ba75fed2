/*
 * Builds in the POSIX answer to which shell the help addresses.
 */
#include "arguments.h"

const help_shell native_shell = posix_shell;
