#include "program.h"

#include "msgline.h"

#include <cstring>
#include <iostream>

namespace {

const char* name_of_program = "program";

// A part of a message, waited for as standard output is where standard error was left
// non-blocking. One that cannot be written still changes nothing else.
void say(const char* text) {
    write_standard_error(text, std::strlen(text));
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
    if (message_line_open())
        say("\n");
    say(name_of_program);
    say(": ");
    say(what);
    say("\n");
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
