#include "keeper.h"

#include "exec.h"
#include "fdio.h"
#include "keeper_note.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef HARNESS_KEEPER
#error "HARNESS_KEEPER must name the keeper's executable"
#endif

int harness_fork_error = 0;

namespace {

int keeper = -1; // this process's end of the keeper's socket, once the keeper runs

// Made before any fork: a child only calls async-signal-safe functions.
const std::string lead_a_group = "lead a process group of its own";
const std::string hand_over_socket = "give the keeper its socket";

pid_t checked_fork() {
    if (harness_fork_error != 0) {
        errno = harness_fork_error;
        return -1;
    }
    return fork();
}

// A record of SOCK_SEQPACKET is sent whole or not at all, by whichever process sends it.
bool tell_keeper(char what, pid_t pid) {
    keeper_note note{what, pid};
    return send(keeper, &note, sizeof note, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof note);
}

// Waits up to ten seconds for the keeper's word that it runs; an exec that failed ends the socket.
bool keeper_says_ready(int fd) {
    auto deadline = deadline_after(10);
    pollfd ready{fd, POLLIN, 0};
    int n;
    while ((n = poll(&ready, 1, remaining_ms(deadline))) < 0 && errno == EINTR)
        ;
    char word = 0;
    return n == 1 && recv(fd, &word, 1, 0) == 1 && word == keeper_ready;
}

bool start_keeper(std::string& why) {
    if (keeper >= 0) {
        // The keeper sends nothing once it runs: anything to read is its end.
        pollfd gone{keeper, POLLIN, 0};
        if (poll(&gone, 1, 0) == 0)
            return true;
        why = "the keeper " HARNESS_KEEPER " has ended";
        return false;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        why = std::string("socketpair: ") + std::strerror(errno);
        return false;
    }
    prepared_exec command({HARNESS_KEEPER}, {});
    pid_t pid = checked_fork();
    if (pid == 0) {
        if (dup2(ends[1], STDIN_FILENO) < 0)
            fail_child(hand_over_socket);
        command.exec();
    }
    int fork_error = errno;
    close(ends[1]);
    if (pid > 0 && keeper_says_ready(ends[0])) {
        keeper = ends[0];
        return true;
    }
    close(ends[0]);
    if (pid < 0) {
        why = std::string("cannot start the keeper: fork: ") + std::strerror(fork_error);
        return false;
    }
    why = "the keeper " HARNESS_KEEPER " did not start";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// Field by field after the name, which may hold blanks and parentheses: "pid (name) S ppid pgrp
// session ...". False for a process that is gone or has ended.
bool live_session_of(pid_t pid, pid_t& session) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (f == nullptr)
        return false;
    char line[1024];
    bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* name_end = read ? std::strrchr(line, ')') : nullptr;
    char state = 0;
    int parent = 0, group = 0, sid = 0;
    if (name_end == nullptr ||
        std::sscanf(name_end + 1, " %c %d %d %d", &state, &parent, &group, &sid) != 4)
        return false;
    session = sid;
    return state != 'Z' && state != 'X';
}

// Kills every live process of session `sid`. They may start others meanwhile, so the look is
// made again until it finds none that it has not killed already.
void kill_session(pid_t sid) {
    std::vector<pid_t> killed;
    for (bool found = true; found;) {
        found = false;
        DIR* proc = opendir("/proc");
        if (proc == nullptr)
            return;
        while (const dirent* e = readdir(proc)) {
            pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
            pid_t session = 0;
            if (pid <= 0 || !live_session_of(pid, session) || session != sid)
                continue;
            kill(pid, SIGKILL);
            bool seen = false;
            for (pid_t k : killed)
                seen = seen || k == pid;
            if (!seen) {
                killed.push_back(pid);
                found = true;
            }
        }
        closedir(proc);
    }
}

} // namespace

pid_t fork_child(child_leads leads, std::string& why) {
    if (!start_keeper(why))
        return -1;
    pid_t pid = checked_fork();
    if (pid < 0) {
        why = std::string("fork: ") + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        if (leads == child_leads::group && setpgid(0, 0) != 0)
            fail_child(lead_a_group);
        // Told before the child starts anything, which then cannot outlive the test.
        tell_keeper(leads == child_leads::group ? keep_group : keep_session, getpid());
        return 0;
    }
    // On both sides, so that the group is there once this returns. The child may have made it
    // and started its program already: EACCES then.
    if (leads == child_leads::group)
        setpgid(pid, pid);
    return pid;
}

int collect_child(pid_t pid, child_leads leads, bool wait, int& status) {
    siginfo_t info{};
    // Seen ended, not yet collected: its pid stays its group's and session's, no other process's.
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (wait ? 0 : WNOHANG)) !=
           0)
        if (errno != EINTR)
            return -1;
    if (info.si_pid == 0)
        return 0;
    kill_child(pid, leads);
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    tell_keeper(keep_no_more, pid);
    return 1;
}

void kill_child(pid_t pid, child_leads leads) {
    if (pid <= 0)
        return;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL); // not yet leading its group, or its session, just after fork
    if (leads == child_leads::session)
        kill_session(pid);
}
