#pragma once

// A message starts on a line of its own: on a terminal it must not run on from output that ended
// without a line end (after a prompt, or a counter that waits for the next number). So it starts
// with a line end where standard error is standard output's terminal and the last that terminal
// showed, a byte of the output or the echo of what the user typed, is not one; pipes and files get
// the bytes as ever. For common/'s files alone: standard output's buffer and standard input's tell
// it what the terminal showed, and report_error asks it and writes the message.

#include <cstddef>

// The terminal showed `last` last.
void note_shown(char last);
// Whether the last byte noted is not a line end.
bool shown_line_open();
// Whether a message on standard error now would start in the middle of the screen's line.
bool message_line_open();

// The platform's part. Whether standard error is standard output's terminal, asked once. Standard
// input's buffer asks before a read whether what the read takes is echoed on standard output's
// terminal after all the output so far, and if so notes the last byte taken. A message's bytes go
// to standard error, waited for as standard output's are where it was left non-blocking.
bool errors_on_output_terminal();
bool typing_echoes_after_output();
bool write_standard_error(const char* bytes, std::size_t size);
