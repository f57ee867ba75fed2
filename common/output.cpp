#include "output.h"

#include "msgline.h"
#include "outbuf.h"
#include "program.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

// Never destroyed: the run-time flushes std::cout once more after every static object is gone.
output_buffer* standard_output = nullptr;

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

} // namespace

void set_up_standard_output() {
    bool console = console_takes_characters();
    standard_output =
        new output_buffer(console ? write_to_console : write_standard_output, console);
    std::cout.rdbuf(standard_output);
}

int output_status() {
    if (!std::cout.flush())
        return output_failed();
    if (int error = standard_output != nullptr ? close_standard_output() : 0)
        return output_failed(error);
    return 0;
}

int output_failed() {
    return output_failed(standard_output != nullptr ? standard_output->error() : 0);
}

std::size_t whole_gbk_characters(const char* gbk, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        auto c = static_cast<unsigned char>(gbk[i]);
        std::size_t length = c >= 0x81 && c <= 0xfe ? 2 : 1;
        if (i + length > size)
            break;
        i += length;
    }
    return i;
}

output_buffer::output_buffer(writer write, bool by_lines) : write_(write), by_lines_(by_lines) {
    set_put_area(0);
}

// A console's buffer leaves no room in the put area, so that every byte comes here and a line
// goes out as it ends.
void output_buffer::set_put_area(std::size_t held) {
    setp(bytes_, by_lines_ ? bytes_ + held : bytes_ + sizeof bytes_);
    pbump(static_cast<int>(held));
}

bool output_buffer::hand_over(const char* bytes, std::size_t size) {
    if (error_ != 0 || size == 0)
        return error_ == 0;
    errno = 0;
    if (write_(bytes, size))
        note_shown(bytes[size - 1]);
    else
        error_ = errno != 0 ? errno : EIO;
    return error_ == 0;
}

// Hands over what may go now and keeps the rest: all of it to a file or a pipe; to a console the
// lines that have ended, or whole characters at a flush or when the buffer is full.
bool output_buffer::drain(bool flushing) {
    auto held = static_cast<std::size_t>(pptr() - pbase());
    std::size_t size = held;
    if (by_lines_) {
        std::size_t end = std::string_view(bytes_, held).rfind('\n');
        if (flushing || (end == std::string_view::npos && held == sizeof bytes_))
            size = whole_gbk_characters(bytes_, held);
        else
            size = end == std::string_view::npos ? 0 : end + 1;
    }
    bool arrived = hand_over(bytes_, size);
    std::size_t kept = arrived ? held - size : 0;
    std::memmove(bytes_, bytes_ + size, kept);
    set_put_area(kept);
    return arrived;
}

output_buffer::int_type output_buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize output_buffer::xsputn(const char* s, std::streamsize n) {
    auto size = static_cast<std::size_t>(n);
    if (!by_lines_ && size > static_cast<std::size_t>(epptr() - pptr())) {
        if (!drain(true))
            return 0;
        // A long text (a row of a figure) goes out in one write, not in pieces of the buffer.
        if (size >= sizeof bytes_)
            return hand_over(s, size) ? n : 0;
    }
    for (std::size_t done = 0; done < size;) {
        auto held = static_cast<std::size_t>(pptr() - pbase());
        std::size_t part = std::min(size - done, sizeof bytes_ - held);
        std::memcpy(pptr(), s + done, part);
        set_put_area(held + part);
        done += part;
        if (by_lines_ && !drain(false))
            return 0;
    }
    return error_ == 0 ? n : 0;
}

int output_buffer::sync() {
    return drain(true) ? 0 : -1;
}
