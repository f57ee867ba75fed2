#pragma once

// How a program ends on its output: the last check that all it wrote arrived, and the message
// and status of output that did not.

// The exit status of a program whose output is complete: 0 when all it wrote reached standard
// output, which is closed then, as the last check; else the message "write error on standard
// output: REASON" and 1.
int output_status();

// Writes "write error on standard output: REASON" and returns the exit status 1: for output that
// failed before the program's end. REASON is the system's words for `error`, or for the failure
// that output_error() (writecheck.h) holds; a failure that left no error number is called an
// input/output error.
int output_failed(int error);
int output_failed();
