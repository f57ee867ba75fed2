#pragma once

// Standard input replaced for a unit test's span, and the inputs put there. For gtest tests: a
// descriptor that cannot be made is a failed test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// Puts `fd` in the place of standard input for the object's life (-1: standard input closed) and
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

// A file that holds `bytes`, read from its start; gone from the folder already.
inline int file_holding(const std::string& bytes) {
    std::string path = ::testing::TempDir() + "standard_input_XXXXXX";
    int fd = mkstemp(&path[0]);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        ADD_FAILURE() << "cannot write " << path;
    unlink(path.c_str());
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// A pipe that holds `bytes`, then ends. All are in it before the first read: they must fit in its
// buffer.
inline int pipe_holding(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return -1;
    }
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        ADD_FAILURE() << "pipe too small";
    close(ends[1]);
    return ends[0];
}
