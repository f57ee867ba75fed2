#pragma once

// Every child of the harness leads a process group of its own (on a terminal, a session), and a
// keeper process ends what is left in them once the test process is gone, however it ended:
// CTest's deadline is a SIGKILL, which leaves no code of the test's own to run. The keeper
// (harness_keeper) is started with the first child and hears of each child as it starts and as
// it is collected.

#include <string>
#include <sys/types.h>

// Set to an errno value by a test of the harness itself, every fork of the harness fails with it
// (0: none does). RLIMIT_NPROC, which would make fork fail for real, does not bind root.
extern int harness_fork_error;

enum class child_leads { group, session };

// fork, for a child that leads a process group of its own or will lead a session (made by the
// child with setsid), known to the keeper before the child returns. In the parent: the child's
// pid, or -1 with the reason in `why` (no keeper, a failed fork). In the child: 0.
pid_t fork_child(child_leads leads, std::string& why);
// Collects a child of fork_child once it has ended, first killing what is left in its group or
// session (an ended child holds their ids until it is collected), and tells the keeper. 1 once
// collected, with the wait status; 0 while it runs, if `wait` is false; -1 with errno when it
// cannot be waited for.
int collect_child(pid_t pid, child_leads leads, bool wait, int& status);
// Kills the child and everything in its group, or in its session, with SIGKILL.
void kill_child(pid_t pid, child_leads leads);
