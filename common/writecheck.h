#pragma once

// The exit status of a program whose output is complete: 0 when all it wrote reached standard
// output; else the message "write error on standard output" and 1, so that a full disk or a
// closed file is not taken for success.
int output_status();

// Writes "write error on standard output" and returns the exit status 1: for output that failed
// before the program's end.
int output_failed();
