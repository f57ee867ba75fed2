#include "writecheck.h"

#include <cerrno>
#include <cstring>
#include <streambuf>

namespace {

class stdout_buffer : public std::streambuf {
  public:
    stdout_buffer() {
        setp(bytes_, bytes_ + sizeof bytes_);
    }

    [[nodiscard]] int write_error() const {
        return error_;
    }

  protected:
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            return sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

    // A text longer than the room left (a long row of a figure) goes down in one write of its
    // own rather than in pieces the size of the buffer.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, static_cast<std::size_t>(n));
            pbump(static_cast<int>(n));
            return n;
        }
        return drain() && write_all(s, static_cast<std::size_t>(n)) ? n : 0;
    }

    int sync() override {
        return drain() ? 0 : -1;
    }

  private:
    void fail(int error) {
        if (error_ == 0)
            error_ = error != 0 ? error : EIO;
    }

    // After a failure the bytes are dropped: no later write could put the output right again.
    bool write_all(const char* from, std::size_t left) {
        while (left > 0 && error_ == 0) {
            long n = write_standard_output(from, left);
            if (n <= 0) {
                // A write that took nothing and said nothing would be tried for ever.
                fail(n < 0 ? errno : EIO);
                break;
            }
            from += n;
            left -= static_cast<std::size_t>(n);
        }
        return error_ == 0;
    }

    // Writes out what the buffer holds.
    bool drain() {
        const char* from = pbase();
        auto left = static_cast<std::size_t>(pptr() - pbase());
        setp(bytes_, bytes_ + sizeof bytes_);
        return write_all(from, left);
    }

    // Enough for a screen of text; every line end the programs write flushes it anyway.
    char bytes_[4096];
    int error_ = 0;
};

stdout_buffer* standard_output = nullptr;

} // namespace

std::streambuf* standard_output_buffer() {
    // Never destroyed: the run-time flushes std::cout once more after every static object of
    // the program's own is gone.
    if (standard_output == nullptr)
        standard_output = new stdout_buffer;
    return standard_output;
}

int output_error() {
    return standard_output != nullptr ? standard_output->write_error() : 0;
}

int close_buffered_output() {
    return standard_output != nullptr ? close_standard_output() : 0;
}
