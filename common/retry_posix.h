#pragma once

// What a read or a write of a standard descriptor meets on POSIX from the processes that share it.

#include <cerrno>
#include <cstddef>
#include <poll.h>
#include <unistd.h>

// After a read or a write of `fd` that failed: whether to make it again. A signal may have
// interrupted it; or another process set O_NONBLOCK on the pipe or terminal they share (the flag
// is the open file's, and stays as it was found), and then this waits until `fd` is ready for
// `events`, POLLIN or POLLOUT, as a blocking call would have. When not, errno says why.
inline bool worth_retrying(int fd, short events) {
    if (errno == EINTR)
        return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return false;
    int error = errno;
    pollfd ready = {fd, events, 0};
    // A wait that cannot be made would leave the caller trying for ever.
    if (poll(&ready, 1, -1) < 0 && errno != EINTR) {
        errno = error;
        return false;
    }
    // A hang-up or an error without room: the reader is gone (a terminal's other side closed),
    // and the write would say EAGAIN for ever. It fails as a write to a pipe without a reader
    // does. A read is made again, and tells the end of the input or its error itself.
    if (events == POLLOUT && (ready.revents & POLLOUT) == 0 && ready.revents != 0) {
        errno = EPIPE;
        return false;
    }
    return true;
}

// All of `size` bytes to `fd`, or false with errno set: what a write took of the bytes, the rest
// follows.
inline bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && worth_retrying(fd, POLLOUT))
            continue;
        // A write that took nothing and said nothing would be tried for ever.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
