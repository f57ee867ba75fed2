#pragma once

// Standard output as the programs write it: through std::cout, into a buffer of their own that
// keeps the system's reason when a write fails (the C run-time's stdout would keep only the
// fact), so that a full disk or a closed pipe is neither taken for success nor reported without
// its cause (outputstatus.h says it).

#include <cstddef>
#include <streambuf>

// That buffer, made on first use: what watch_standard_output (stdoutbuf.h) puts beneath std::cout
// wherever standard output is not a console that takes characters.
std::streambuf* standard_output_buffer();

// The system's error number of the first write to standard output that failed, or 0 while none
// has. Once one has failed, every later write fails too: the output is already incomplete.
int output_error();

// One call of the system's write on standard output: the count of bytes written, or -1 with
// errno set. Standard output keeps the mode the run-time gives it, so on Windows a line feed
// arrives as CR LF, as it does through the run-time's stdout.
long write_standard_output(const char* from, std::size_t size);
// Closes standard output: 0, or the system's error number when what was written is known only
// now not to have arrived (some file systems report a full disk there). A descriptor that was
// never open counts as closed: whatever was written to it has already failed.
int close_standard_output();
// Closes standard output once that buffer has carried the program's output: what
// close_standard_output returns. 0 and nothing closed where it never did (a console that takes
// characters, or a test that never put it under std::cout).
int close_buffered_output();
