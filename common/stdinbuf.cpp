/*
 * Feeds an input stream from the system's reads and keeps the reason when one fails. When the get
 * area is empty, underflow refills it: the first time through read_start, which settles whether
 * the input opens with a byte-order mark, and later through read_more. Both note the end in ended_
 * and error_, after which no read is made; input_error fetches the reason and report_read_error
 * words it.
 */
#include "stdinbuf.h"

#include "msgline.h"
#include "program.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <locale>
#include <string>

namespace {

// Whether the first `size` bytes read could be the start of `mark`, or hold it whole.
bool could_be(const char* bytes, std::size_t size, const char* mark) {
    // With no bytes yet the comparison covers nothing and succeeds, which is what makes read_start
    // ask for its first read.
    std::size_t length = std::strlen(mark);
    return std::memcmp(bytes, mark, size < length ? size : length) == 0;
}

// Editors on the programs' target save text with these at its start.
const char utf8_mark[] = "\xef\xbb\xbf";
const char utf16_marks[][3] = {"\xff\xfe", "\xfe\xff"};

} // namespace

bool stdin_buffer::read_more(std::size_t kept) {
    bool typed_after_output = typing_echoes_after_output();
    // `kept` is at most 2, so room is left: a request for 0 bytes would look like the end of the
    // input.
    std::size_t room = sizeof bytes_ - kept;
    long n = read_standard_input(bytes_ + kept, read_size_ < room ? read_size_ : room);
    if (n <= 0) {
        ended_ = true;
        // A failure that left errno at 0 is still no end of input.
        error_ = n < 0 ? (errno != 0 ? errno : EIO) : 0;
        // Bytes of a mark that never completed are input after all: a lone 0xEF is still
        // delivered, and the end comes at the next call.
        setg(bytes_, bytes_, bytes_ + kept);
        return false;
    }
    std::size_t size = kept + static_cast<std::size_t>(n);
    setg(bytes_, bytes_, bytes_ + size);
    if (typed_after_output)
        note_shown(bytes_[size - 1]);
    return true;
}

bool stdin_buffer::read_start() {
    started_ = true;
    std::size_t have = 0;
    for (;;) {
        bool utf16 =
            could_be(bytes_, have, utf16_marks[0]) || could_be(bytes_, have, utf16_marks[1]);
        if (utf16 && have >= 2) {
            ended_ = true;
            error_ = utf16_input;
            setg(bytes_, bytes_, bytes_);
            return false;
        }
        bool utf8 = could_be(bytes_, have, utf8_mark);
        if (utf8 && have >= 3) {
            // With nothing behind the mark yet, the get area is empty and underflow reads again.
            setg(bytes_, bytes_ + 3, bytes_ + have);
            return true;
        }
        if (!utf8 && !utf16)
            return true;
        // Not yet told: one more read, which may end the input with the start of a mark.
        if (!read_more(have))
            return have > 0;
        have = static_cast<std::size_t>(egptr() - bytes_);
    }
}

stdin_buffer::int_type stdin_buffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (ended_)
        return traits_type::eof();
    if (!started_ && read_start() && gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (ended_ || !read_more(0))
        return traits_type::eof();
    return traits_type::to_int_type(*gptr());
}

namespace {

struct standard_stream {
    // Declared before the stream, which is built on its address and must go first.
    stdin_buffer buffer;
    std::istream stream{&buffer};

    standard_stream() {
        stream.imbue(std::locale::classic());
        stream.tie(&std::cout);
    }
};

standard_stream& standard() {
    static standard_stream input;
    return input;
}

} // namespace

std::istream& standard_input() {
    return standard().stream;
}

stdin_buffer& standard_input_buffer() {
    return standard().buffer;
}

int input_error(const std::istream& in) {
    const auto* buffer = dynamic_cast<const stdin_buffer*>(in.rdbuf());
    return buffer != nullptr ? buffer->error() : 0;
}

int report_read_error(int error) {
    // This is no system error number, so strerror has no words for it.
    if (error == utf16_input)
        report_error("input is UTF-16; save it as plain text (ANSI or UTF-8)");
    else
        report_error(std::string("read error on standard input: ") + std::strerror(error));
    return 1;
}
