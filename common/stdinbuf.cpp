#include "stdinbuf.h"

#include "program.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <locale>
#include <string>

stdin_buffer::int_type stdin_buffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (ended_)
        return traits_type::eof();
    long n = read_standard_input(bytes_, sizeof bytes_);
    if (n <= 0) {
        ended_ = true;
        // A failure that left errno at 0 is still no end of input.
        error_ = n < 0 ? (errno != 0 ? errno : EIO) : 0;
        return traits_type::eof();
    }
    setg(bytes_, bytes_, bytes_ + n);
    return traits_type::to_int_type(*gptr());
}

namespace {

struct standard_stream {
    stdin_buffer buffer;
    std::istream stream{&buffer};

    standard_stream() {
        stream.imbue(std::locale::classic());
        stream.tie(&std::cout);
    }
};

} // namespace

std::istream& standard_input() {
    static standard_stream input;
    return input.stream;
}

int input_error(const std::istream& in) {
    const auto* buffer = dynamic_cast<const stdin_buffer*>(in.rdbuf());
    return buffer != nullptr ? buffer->error() : 0;
}

int report_read_error(int error) {
    report_error(std::string("read error on standard input: ") + std::strerror(error));
    return 1;
}
