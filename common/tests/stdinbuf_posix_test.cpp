#include "numread.h"
#include "stdinbuf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Puts `fd` in the place of standard input for the test's span (-1: standard input closed) and
// gives the real one back afterwards.
class standard_input_as {
  public:
    explicit standard_input_as(int fd) : saved_(dup(STDIN_FILENO)) {
        if (fd < 0) {
            close(STDIN_FILENO);
        } else {
            dup2(fd, STDIN_FILENO);
            close(fd);
        }
    }
    ~standard_input_as() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
    }
    standard_input_as(const standard_input_as&) = delete;
    standard_input_as& operator=(const standard_input_as&) = delete;

  private:
    int saved_;
};

int pipe_holding(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        ADD_FAILURE() << "pipe too small";
    close(ends[1]);
    return ends[0];
}

struct source_case {
    const char* why;
    int (*open_input)();
    read_status ends; // how the third read of an int ends
    int error;
};

const source_case source_cases[] = {
    {"a pipe that ends", [] { return pipe_holding("5\n6\n"); }, read_end, 0},
    {"a directory", [] { return open("/", O_RDONLY); }, read_error, EISDIR},
    {"closed", [] { return -1; }, read_error, EBADF},
};

TEST(StdinBuffer, TellsAReadErrorFromTheEndOfTheInput) {
    for (const source_case& c : source_cases) {
        SCOPED_TRACE(c.why);
        standard_input_as input(c.open_input());
        stdin_buffer buffer;
        std::istream in(&buffer);
        read_failure failure;
        int value = 0;
        if (c.ends == read_end) {
            EXPECT_EQ(read_number(in, value, failure), read_ok);
            EXPECT_EQ(read_number(in, value, failure), read_ok);
            EXPECT_EQ(value, 6);
        }
        EXPECT_EQ(read_number(in, value, failure), c.ends);
        EXPECT_EQ(failure.error, c.error);
        EXPECT_EQ(input_error(in), c.error);
        // Once ended, the input stays ended the same way.
        EXPECT_EQ(read_number(in, value, failure), c.ends);
        EXPECT_EQ(buffer.error(), c.error);
    }
}

} // namespace
