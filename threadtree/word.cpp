#include "tbt.h"

#include <cctype>
#include <cstring>

int read_word(std::istream& in, char (&str)[tbt_word_max + 1]) {
    using traits = std::char_traits<char>;
    auto space = [](int c) { return c != traits::eof() && std::isspace(c) != 0; };
    while (space(in.peek()))
        in.get();
    int size = 0;
    for (int c = in.peek(); c != traits::eof() && !space(c); c = in.peek()) {
        if (size == tbt_word_max)
            return -1;
        str[size++] = traits::to_char_type(in.get());
    }
    str[size] = '\0';
    if (in.peek() != traits::eof())
        in.get();
    return size;
}

tbt_fault nul_fault(const char* str, int size) {
    tbt_fault fault;
    const void* nul = std::memchr(str, '\0', static_cast<std::size_t>(size));
    if (nul != nullptr) {
        fault.kind = tbt_nul_byte;
        fault.at = static_cast<int>(static_cast<const char*>(nul) - str) + 1;
    }
    return fault;
}
