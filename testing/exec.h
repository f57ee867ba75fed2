#pragma once

// Starting a command in a child, between fork and exec. A child of a threaded process (the
// tests run threads) may call only async-signal-safe functions there, so everything it needs is
// made before fork, and every step that can fail says so.

#include <string>
#include <vector>

// A command made ready to start before fork: nothing is allocated or looked up in the child.
// `argv[0]` is found in PATH (of the environment the child gets) unless it names a path; `env`'s
// "NAME=value" entries replace or add to the inherited environment, a bare "NAME" removes it. It
// owns its strings, and what it points into is its own: it cannot be copied or moved.
class prepared_exec {
  public:
    prepared_exec(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    prepared_exec(const prepared_exec&) = delete;
    prepared_exec& operator=(const prepared_exec&) = delete;

    // In the child: puts SIGPIPE back to its default (or ignores it) and executes the command.
    // When it cannot, it says so on standard error ("harness: cannot start NAME") and exits 127.
    // Async-signal-safe.
    [[noreturn]] void exec(bool ignore_sigpipe = false) const;

  private:
    std::string path_;
    std::string cannot_start_;       // what fail_child says if the exec fails
    std::vector<std::string> words_; // the arguments, then the environment
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// In a child before it execs: says on standard error that `what` could not be done ("harness:
// cannot WHAT"), and exits 127. Async-signal-safe: `what` is made before fork.
[[noreturn]] void fail_child(const std::string& what);
