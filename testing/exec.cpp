#include "exec.h"

#include <algorithm>
#include <csignal>
#include <sstream>
#include <unistd.h>

namespace {

// The entry of `env` for variable `name_eq` ("NAME="), or env.end().
std::vector<std::string>::iterator find_variable(std::vector<std::string>& env,
                                                 const std::string& name_eq) {
    return std::find_if(env.begin(), env.end(), [&](const std::string& e) {
        return e.compare(0, name_eq.size(), name_eq) == 0;
    });
}

// What execvp would start for `name`, found in the child's PATH; `name` itself when it holds a
// slash or is nowhere, so that exec fails as it would have.
std::string find_in_path(const std::string& name, std::vector<std::string>& env) {
    if (name.find('/') != std::string::npos)
        return name;
    auto path_entry = find_variable(env, "PATH=");
    std::string path = path_entry != env.end() ? path_entry->substr(5) : "/bin:/usr/bin";
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return name;
}

} // namespace

prepared_exec::prepared_exec(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back(*e);
    // As putenv has it: "NAME=value" sets NAME, a bare "NAME" removes it.
    for (const std::string& e : env) {
        std::size_t eq = e.find('=');
        std::string name_eq = eq == std::string::npos ? e + "=" : e.substr(0, eq + 1);
        auto old = find_variable(environment, name_eq);
        if (old != environment.end())
            environment.erase(old);
        if (eq != std::string::npos)
            environment.push_back(e);
    }
    path_ = argv.empty() ? std::string() : find_in_path(argv[0], environment);
    cannot_start_ = "start " + (argv.empty() ? std::string("an empty command") : argv[0]);
    words_ = argv;
    words_.insert(words_.end(), environment.begin(), environment.end());
    // The words are all in place: pointers into them stay valid from here on.
    for (std::size_t i = 0; i < words_.size(); ++i)
        (i < argv.size() ? argv_ : envp_).push_back(words_[i].data());
    argv_.push_back(nullptr);
    envp_.push_back(nullptr);
}

void prepared_exec::exec(bool ignore_sigpipe) const {
    signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    if (!path_.empty())
        execve(path_.c_str(), argv_.data(), envp_.data());
    fail_child(cannot_start_);
}

void fail_child(const std::string& what) {
    const char lead[] = "harness: cannot ";
    // Nothing is left to do if standard error is gone too.
    (void)!write(STDERR_FILENO, lead, sizeof lead - 1);
    (void)!write(STDERR_FILENO, what.data(), what.size());
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(127);
}
