#pragma once

// Standard input read straight from the system rather than through std::cin: the streams take
// a read error for the end of the input and lose the reason, and a program must tell the two
// apart.

#include <cstddef>
#include <istream>
#include <streambuf>

class stdin_buffer : public std::streambuf {
  public:
    // The system's error number of the read that failed, or 0 while none has. A failed read
    // ends the input for good: a retry would meet the same fault, or lose bytes in between.
    [[nodiscard]] int error() const {
        return error_;
    }

  protected:
    int_type underflow() override;

  private:
    // Enough for any line a person types and a pipe's usual burst; the programs never hold more
    // of their input than this.
    char bytes_[4096] = {};
    int error_ = 0;
    bool ended_ = false;
};

// One call of the system's read on standard input: the count of bytes read, 0 at the end of the
// input, or -1 with errno set. Standard input keeps the mode the run-time gives it, so on Windows
// a CR LF arrives as a line feed, as it does through std::cin.
long read_standard_input(char* into, std::size_t size);

// The process's standard input as a stream in the classic locale, tied to standard output so
// that whatever was written is flushed before each read.
std::istream& standard_input();

// The error number of the read that failed on `in`, or 0 when none failed (or `in` does not read
// standard input through a stdin_buffer).
int input_error(const std::istream& in);

// Writes "read error on standard input: REASON" and returns the exit status 1.
int report_read_error(int error);
