// Shows a program as a GBK terminal would: runs it on a terminal of its own, as large as the one
// this runs on, and writes what it shows there in UTF-8. The screen size cases use it to measure
// the frame where its GBK texts can be read.
//
//   gbk_terminal PROGRAM [ARG...]

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iconv.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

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
    struct winsize size {};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return 2;
    std::string slave_name = ptsname(master);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int slave = open(slave_name.c_str(), O_RDWR);
        ioctl(slave, TIOCSCTTY, 0);
        ioctl(slave, TIOCSWINSZ, &size);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(slave);
        close(master);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 2;
    std::string pending;
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break; // the program has gone and its terminal with it
        pending.append(buf, static_cast<std::size_t>(n));
        write_all(to_utf8(cd, pending));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
