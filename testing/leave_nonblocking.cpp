// What some tools do to the pipes and terminals they share with others, for the tests: sets
// O_NONBLOCK on each descriptor named, and leaves it so.
//
//   leave_nonblocking FD...

#include <cstdlib>
#include <fcntl.h>

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        int fd = std::atoi(argv[i]);
        int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
            return 1;
    }
    return 0;
}
