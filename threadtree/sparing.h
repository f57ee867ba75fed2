#pragma once

// Standard input taken only as far as the word goes, so that the rest is left to the next reader
// (a shell's `read`, a script's next command). A pipe is read a byte at a time, an input that can
// seek a block at a time and set back, a terminal a line at a time, so that the rest of the line
// goes with it and never reaches the shell as a command.

#include "stdinbuf.h"

// Before the first read.
void take_only_what_is_used(stdin_buffer& buffer);
// After the word: an input that can seek is set back to just after the last byte taken. What
// else the buffer read is never read again.
void give_back(stdin_buffer& buffer);
