#pragma once

// Who the running program is, and the one way it tells the user what went wrong.

#include <cstddef>
#include <string>

// Set once, first thing in main (start_or_exit does it): the name every message starts with.
void set_program_name(const char* name);
const char* program_name();

// Writes the line "NAME: what" on standard error; a `what` of two lines gives a hint on the second
// ("Try ..."), which no name precedes. Standard output is flushed first, so that on a shared
// terminal the message follows what the program wrote before it; and where that left the
// terminal's line open (msgline.h), the message starts with a line end of its own.
void report_error(const std::string& what);
// The same for a text that needs no making: it takes no memory, so that it still gets through
// once the heap is spent, as it is at heapprobe's end.
void report_error(const char* what);

// The most characters of what a user gave that a message shows, so that the message stays one
// short line whatever it holds.
constexpr std::size_t shown_bytes_max = 40;

// `size` bytes a user gave (a word read, an argument) as a message shows them: a byte that is not
// printable as \xNN and a backslash doubled, so that the bytes can be told from the text and
// none reaches the terminal as a control; as many as fit in shown_bytes_max characters, then
// "..." if they go on, or if `more` says that there were more than these.
std::string shown_bytes(const char* bytes, std::size_t size, bool more = false);
