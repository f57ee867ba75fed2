#include "writecheck.h"

#include "program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace {

class stdout_buffer : public std::streambuf {
  public:
    stdout_buffer() {
        setp(bytes_, bytes_ + sizeof bytes_);
    }

    [[nodiscard]] int error() const {
        return error_;
    }

    void fail(int error) {
        if (error_ == 0)
            error_ = error != 0 ? error : EIO;
    }

  protected:
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            return sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

    int sync() override {
        return drain() ? 0 : -1;
    }

  private:
    // Writes out what the buffer holds. After a failure the bytes are dropped: no later write
    // could put the output right again.
    bool drain() {
        const char* from = pbase();
        auto left = static_cast<std::size_t>(pptr() - pbase());
        setp(bytes_, bytes_ + sizeof bytes_);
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

    // Enough for a screen of text; every line end the programs write flushes it anyway.
    char bytes_[4096];
    int error_ = 0;
};

stdout_buffer* standard_output = nullptr;

} // namespace

void use_standard_output() {
    if (standard_output != nullptr)
        return;
    // Never destroyed: the run-time flushes std::cout once more after every static object of
    // the program's own is gone.
    standard_output = new stdout_buffer;
    std::cout.rdbuf(standard_output);
}

int output_error() {
    return standard_output != nullptr ? standard_output->error() : 0;
}

void note_output_error(int error) {
    if (standard_output != nullptr)
        standard_output->fail(error);
    std::cout.setstate(std::ios::badbit);
}

int output_status() {
    if (!std::cout.flush())
        return output_failed();
    // Whatever went through the C run-time's stdout instead, in case anything did.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        return output_failed(errno);
    if (standard_output != nullptr) {
        if (int error = close_standard_output())
            return output_failed(error);
    }
    return 0;
}

int output_failed(int error) {
    if (error == 0)
        error = EIO;
    // Composed where no allocation can fail: the heap probe ends with none of the heap left.
    char what[160];
    int composed = std::snprintf(what, sizeof what, "write error on standard output: %s",
                                 std::strerror(error));
    report_error(composed > 0 ? what : "write error on standard output");
    return 1;
}

int output_failed() {
    return output_failed(output_error());
}
