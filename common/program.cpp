#include "program.h"

#include "msgline.h"

#include <cstring>
#include <iostream>

namespace {

const char* name_of_program = "program";

// A message goes out in one write where it fits, so that nothing another process writes (a
// shell's prompt) lands inside it; in a fixed buffer, since it may come once the heap is spent.
struct message_out {
    char held[512];
    std::size_t size = 0;
};

// Waited for as standard output is where standard error was left non-blocking. A message that
// cannot be written still changes nothing else.
void send(message_out& line) {
    write_standard_error(line.held, line.size);
    line.size = 0;
}

void say(message_out& line, const char* text) {
    std::size_t size = std::strlen(text);
    if (line.size + size > sizeof line.held) {
        send(line);
        write_standard_error(text, size);
        return;
    }
    std::memcpy(line.held + line.size, text, size);
    line.size += size;
}

} // namespace

void set_program_name(const char* name) {
    name_of_program = name;
}

const char* program_name() {
    return name_of_program;
}

void report_error(const std::string& what) {
    report_error(what.c_str());
}

void report_error(const char* what) {
    std::cout.flush();
    message_out line;
    if (message_line_open())
        say(line, "\n");
    say(line, name_of_program);
    say(line, ": ");
    say(line, what);
    say(line, "\n");
    send(line);
}

std::string shown_bytes(const char* bytes, std::size_t size, bool more) {
    static const char hex_digits[] = "0123456789abcdef";
    std::string shown;
    std::size_t i = 0;
    for (; i < size; ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        std::string form(1, static_cast<char>(c));
        if (c == '\\')
            form = "\\\\";
        else if (c < 0x20 || c >= 0x7f)
            form = {'\\', 'x', hex_digits[c >> 4], hex_digits[c & 0xf]};
        if (shown.size() + form.size() > shown_bytes_max)
            break;
        shown += form;
    }
    return i < size || more ? shown + "..." : shown;
}
