#pragma once

// Output with a ceiling, for unit tests of code that loops while it writes: a fault that makes
// the loop endless fails the test at the ceiling instead of filling the machine's memory.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

struct bounded_output {
    std::string text;      // what was written, up to the ceiling
    bool exceeded = false; // the code tried to write more
};

// Runs `write` on a stream that takes at most `limit` bytes; the first byte past it throws out
// of `write`, so even a loop that never looks at the stream's state ends there.
bounded_output write_bounded(std::size_t limit, const std::function<void(std::ostream&)>& write);

// Runs `work` on a thread of its own and waits at most `seconds` for it to end: false when it has
// not, so that code which would loop for ever fails its test within seconds, not at the suite's
// deadline. A thread that has not ended runs on until the process ends, so `work` must own all it
// touches (captured by value; results through a shared pointer).
bool ends_within(double seconds, std::function<void()> work);
