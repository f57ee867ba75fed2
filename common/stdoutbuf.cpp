#include "stdoutbuf.h"

#include "consoletext.h"
#include "writecheck.h"

#include <iostream>

namespace {

// Made once and never destroyed: the run-time flushes std::cout at the very end of the process,
// after every object of ours with a destructor is gone, and it must still find its buffer.
output_watch* watch = nullptr;

} // namespace

void watch_standard_output() {
    if (watch != nullptr)
        return;
    // The run-time would hand a console the bytes one call each, and cut every Chinese character
    // in two on the way. Anywhere else the bytes go down as they are, and a write that fails
    // keeps its reason for the message.
    std::streambuf* beneath = standard_output_buffer();
    if (console_takes_characters())
        beneath = new console_line_buffer(write_gbk_to_console);
    watch = new output_watch(beneath);
    std::cout.rdbuf(watch);
}

bool output_line_open() {
    return watch != nullptr && watch->line_open() && errors_share_output_terminal();
}

void note_typed_after_output(char last) {
    if (watch != nullptr)
        watch->set_line_open(last != '\n');
}

output_watch::int_type output_watch::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    int_type put = beneath_->sputc(traits_type::to_char_type(c));
    if (!traits_type::eq_int_type(put, traits_type::eof()))
        line_open_ = traits_type::to_char_type(c) != '\n';
    return put;
}

std::streamsize output_watch::xsputn(const char* s, std::streamsize n) {
    std::streamsize put = beneath_->sputn(s, n);
    if (put > 0)
        line_open_ = s[put - 1] != '\n';
    return put;
}

int output_watch::sync() {
    return beneath_->pubsync();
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

bool console_line_buffer::write_out(std::size_t size) {
    if (size == 0)
        return true;
    bool arrived = write_(pending_.data(), size);
    pending_.erase(0, arrived ? size : pending_.size());
    return arrived;
}

bool console_line_buffer::write_lines() {
    std::size_t end = pending_.rfind('\n');
    if (end != std::string::npos)
        return write_out(end + 1);
    if (pending_.size() < line_bytes_max)
        return true;
    return write_out(whole_gbk_characters(pending_.data(), pending_.size()));
}

console_line_buffer::int_type console_line_buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    return write_lines() ? c : traits_type::eof();
}

std::streamsize console_line_buffer::xsputn(const char* s, std::streamsize n) {
    std::streamsize taken = 0;
    // In parts, so that a long text never makes the pending part much longer than a line.
    while (taken < n) {
        auto room = static_cast<std::streamsize>(line_bytes_max);
        std::streamsize part = n - taken < room ? n - taken : room;
        pending_.append(s + taken, static_cast<std::size_t>(part));
        taken += part;
        if (!write_lines())
            return 0;
    }
    return taken;
}

int console_line_buffer::sync() {
    // A lead byte whose second byte is still to come waits for it: half a character cannot be
    // shown.
    return write_out(whole_gbk_characters(pending_.data(), pending_.size())) ? 0 : -1;
}
