#pragma once

// Who the running program is, and the one way it tells the user what went wrong.

#include <string>

// Set once, first thing in main: the name every message starts with.
void set_program_name(const char* name);
const char* program_name();

// Writes the line "NAME: what" on standard error; a `what` of two lines gives a hint on the second
// ("Try ..."), which no name precedes. Standard output is flushed first, so that on a shared
// terminal the message follows what the program wrote before it.
void report_error(const std::string& what);
