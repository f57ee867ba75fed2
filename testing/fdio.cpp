/*
 * Gives callers that poll a deadline fixed once on the steady clock, and reads that append to a
 * string.
 */
#include "fdio.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

test_clock::time_point deadline_after(double seconds) {
    return test_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

int remaining_ms(test_clock::time_point deadline) {
    // The cast drops fractions: 0.9 ms left already gives 0.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - test_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void owned_fd::reset(int fd) {
    // Given the descriptor it already holds, it must not close it.
    if (fd_ >= 0 && fd_ != fd)
        close(fd_);
    fd_ = fd;
}

bool set_nonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool read_some(int fd, std::string& into, std::size_t most) {
    char buf[65536];
    ssize_t n = read(fd, buf, most != 0 && most < sizeof buf ? most : sizeof buf);
    if (n > 0) {
        into.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    // "Try again" gives true with nothing appended, so a caller polls before the next call.
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}
