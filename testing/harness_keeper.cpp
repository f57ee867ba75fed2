// The keeper of a test process's children (keeper.h). Standard input is a socket whose other end
// only the test process holds: it tells of each child as it starts and as it is collected. Once
// the socket ends, the test process being gone however it ended, every group and session still
// kept is killed.

#include "keeper.h"
#include "keeper_note.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/socket.h>
#include <unistd.h>

int main() {
    // A session of its own: neither a terminal's signals nor a kill of the test's group end it
    // before the test process.
    setsid();
    // Only the socket is kept: a pipe of a child's, inherited, would never end for its reader.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0)
        dup2(null, STDOUT_FILENO);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    const char ready = keeper_ready;
    if (send(STDIN_FILENO, &ready, 1, MSG_NOSIGNAL) != 1)
        return 1;
    std::map<pid_t, char> kept;
    for (;;) {
        keeper_note note{};
        ssize_t n = recv(STDIN_FILENO, &note, sizeof note, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != static_cast<ssize_t>(sizeof note))
            break; // the end, or an error: nothing more will come
        if (note.what == keep_no_more)
            kept.erase(note.pid);
        else
            kept[note.pid] = note.what;
    }
    for (const auto& [pid, what] : kept)
        kill_child(pid, what == keep_session ? child_leads::session : child_leads::group);
    return 0;
}
