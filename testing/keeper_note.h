#pragma once

// What a test process tells its keeper (keeper.cpp, harness_keeper.cpp): one record a child as it
// starts, and one once it is collected.

#include <sys/types.h>

struct keeper_note {
    char what; // keep_group, keep_session or keep_no_more
    pid_t pid;
};

constexpr char keep_group = 'g';   // the child leads a process group
constexpr char keep_session = 's'; // the child leads a session
constexpr char keep_no_more = '-'; // the child was collected, and what was left with it
constexpr char keeper_ready = 'r'; // the keeper's one word to the test process: it runs
