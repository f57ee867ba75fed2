#pragma once

// Standard input read straight from the system rather than through std::cin: the streams take
// a read error for the end of the input and lose the reason, and a program must tell the two
// apart.

#include <cstddef>
#include <istream>
#include <streambuf>

// The error() of an input that starts with a UTF-16 byte-order mark. Such text holds a zero
// byte after every digit and letter: nothing in it can be read as a number or a word, and the
// user must hear why rather than be shown a word of odd bytes. No system error has this number.
constexpr int utf16_input = -16;

class stdin_buffer : public std::streambuf {
  public:
    // The system's error number of the read that failed, utf16_input, or 0 while none has. A
    // failed read ends the input for good: a retry would meet the same fault, or lose bytes in
    // between.
    [[nodiscard]] int error() const {
        return error_;
    }

    // At most `size` bytes a read from now on, 1 or more: a reader that leaves the rest of the
    // input to the next one (threadtree) reads no further than the bytes it uses.
    void limit_reads(std::size_t size) {
        read_size_ = size;
    }

  protected:
    int_type underflow() override;

  private:
    // One read, into the buffer after the `kept` bytes at its start; false at the end of the
    // input or on an error, which it notes.
    bool read_more(std::size_t kept);
    // The first read: a UTF-8 byte-order mark at the very start is no part of the input, a
    // UTF-16 one ends it. Reads only as far as it takes to tell.
    bool read_start();

    // Enough for any line a person types and a pipe's usual burst; the programs never hold more
    // of their input than this.
    char bytes_[4096] = {};
    std::size_t read_size_ = sizeof bytes_;
    bool started_ = false;
    bool ended_ = false;
    int error_ = 0;
};

// One call of the system's read on standard input: the count of bytes read, 0 at the end of the
// input, or -1 with errno set. Standard input keeps the mode the run-time gives it, so on Windows
// a CR LF arrives as a line feed, as it does through std::cin.
long read_standard_input(char* into, std::size_t size);

// The process's standard input as a stream in the classic locale, tied to standard output so
// that whatever was written is flushed before each read.
std::istream& standard_input();
stdin_buffer& standard_input_buffer();

// The error number of the read that failed on `in` (or utf16_input), 0 when none failed (or
// `in` does not read standard input through a stdin_buffer).
int input_error(const std::istream& in);

// Writes the message for input_error's answer, "read error on standard input: REASON" or the one
// that says the input is UTF-16, and returns the exit status 1.
int report_read_error(int error);
