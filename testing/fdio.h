#pragma once

// Descriptor and deadline helpers shared by the process runner and the pseudo-terminal driver.

#include <chrono>
#include <string>

using test_clock = std::chrono::steady_clock;

test_clock::time_point deadline_after(double seconds);
// Milliseconds left until `deadline`, 0 once it has passed.
int remaining_ms(test_clock::time_point deadline);

void set_nonblocking(int fd);
// Appends what `fd` has to `into`. False at end of file or on an error other than "try again".
bool read_some(int fd, std::string& into);
