#pragma once

// Descriptor and deadline helpers shared by the process runner, the pseudo-terminal driver and
// the tests that wait for something with a deadline of their own.

#include <chrono>
#include <cstddef>
#include <string>

using test_clock = std::chrono::steady_clock;

test_clock::time_point deadline_after(double seconds);
// Milliseconds left until `deadline`, 0 once it has passed.
int remaining_ms(test_clock::time_point deadline);

// A descriptor and the duty to close it, which goes with it when it is moved.
class owned_fd {
  public:
    owned_fd() = default;
    explicit owned_fd(int fd) : fd_(fd) {}
    owned_fd(owned_fd&& other) noexcept : fd_(other.release()) {}
    owned_fd& operator=(owned_fd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    owned_fd(const owned_fd&) = delete;
    owned_fd& operator=(const owned_fd&) = delete;
    ~owned_fd() {
        reset();
    }

    [[nodiscard]] int get() const {
        return fd_;
    }
    // Closes what it holds, and holds `fd` from now on.
    void reset(int fd = -1);
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

// False, with errno, when the descriptor's flags cannot be read or set.
[[nodiscard]] bool set_nonblocking(int fd);
// Appends what `fd` has to `into`, at most `most` bytes when that is not 0. False at end of file
// or on an error other than "try again".
bool read_some(int fd, std::string& into, std::size_t most = 0);
