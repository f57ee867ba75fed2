#include "sparing.h"

#include <sys/types.h>
#include <unistd.h>

namespace {

bool seekable = false;

} // namespace

void take_only_what_is_used(stdin_buffer& buffer) {
    if (isatty(STDIN_FILENO) == 1)
        return;
    seekable = lseek(STDIN_FILENO, 0, SEEK_CUR) >= 0;
    // A word is at most a hundred bytes or so: reading them one by one costs nothing here.
    if (!seekable)
        buffer.limit_reads(1);
}

void give_back(stdin_buffer& buffer) {
    std::streamsize unread = buffer.in_avail();
    if (seekable && unread > 0)
        (void)lseek(STDIN_FILENO, -static_cast<off_t>(unread), SEEK_CUR);
}
