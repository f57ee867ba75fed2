#pragma once

// Standard output as every program writes it: through std::cout, into a buffer of ours. The C
// run-time's stdout keeps only the fact of a failed write, not its reason; it takes a descriptor
// left non-blocking for a failure; and it hands a Windows console a byte a call, cutting each
// Chinese character in two.

// Puts the buffer under std::cout, for the rest of the process: start_or_exit does it.
void set_up_standard_output();

// The exit status of a program whose output is complete: 0 when all it wrote arrived (standard
// output is closed then, as the last check); else the message "write error on standard output:
// REASON" and 1.
int output_status();
// That message and 1, for output that failed before the end: REASON is the system's words for
// the write that failed, or "Input/output error" where it gave none.
int output_failed();
