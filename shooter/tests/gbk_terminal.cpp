// Shows a program as a GBK terminal would: runs it on a terminal of its own, as large as the one
// this runs on, and writes what it shows there in UTF-8. The screen size cases use it to measure
// the frame where its GBK texts can be read.
//
//   gbk_terminal PROGRAM [ARG...]

#include "terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

void write_all(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0 && errno != EINTR)
            return;
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
}

// Converts what it can of `pending`, keeping a character cut in two for the next read.
std::string to_utf8(iconv_t cd, std::string& pending) {
    std::string out(pending.size() * 2 + 16, '\0');
    char* src = pending.data();
    char* dst = out.data();
    std::size_t src_left = pending.size(), dst_left = out.size();
    while (src_left > 0) {
        if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ)
            break; // EINVAL: the rest is the start of a character
        ++src;     // a byte that starts no GBK character shows as nothing
        --src_left;
    }
    out.resize(out.size() - dst_left);
    pending.erase(0, pending.size() - src_left);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gbk_terminal PROGRAM [ARG...]\n");
        return 2;
    }
    terminal_child::setup how;
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
        how.rows = size.ws_row;
        how.columns = size.ws_col;
    }
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("gbk_terminal: iconv_open GBK");
        return 2;
    }
    terminal_child child =
        terminal_child::start(std::vector<std::string>(argv + 1, argv + argc), {}, how);
    if (child.pid() < 0) {
        std::fprintf(stderr, "gbk_terminal: %s\n", child.failure().c_str());
        return 2;
    }
    // Only the program's side of the terminal stays open, so the reads end when it ends.
    child.close_slave();
    std::string pending;
    char buf[4096];
    for (ssize_t n; (n = read(child.master(), buf, sizeof buf)) != 0;) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd in{child.master(), POLLIN, -1};
            poll(&in, 1, -1);
            continue;
        }
        if (n < 0)
            break; // the program has gone and its terminal with it
        pending.append(buf, static_cast<std::size_t>(n));
        write_all(to_utf8(cd, pending));
    }
    int status = child.wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
