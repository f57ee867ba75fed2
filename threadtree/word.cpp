/*
 * Takes one word from a stream and puts the faults of a malformed one into text. read_word returns
 * the length, which nul_fault and refusal need because the word itself may hold NUL bytes. Fault
 * positions count bytes from 1.
 */
#include "tbt.h"

#include "program.h"

#include <cctype>
#include <cstring>

int read_word(std::istream& in, char (&str)[tbt_word_max + 1]) {
    using traits = std::char_traits<char>;
    auto space = [](int c) { return c != traits::eof() && std::isspace(c) != 0; };
    while (space(in.peek()))
        in.get();
    int size = 0;
    for (int c = in.peek(); c != traits::eof() && !space(c); c = in.peek()) {
        // The byte over the limit was only peeked at, so it stays in the stream; str is left
        // without its ending NUL.
        if (size == tbt_word_max)
            return -1;
        str[size++] = traits::to_char_type(in.get());
    }
    str[size] = '\0';
    // Only one byte of white space is taken: after a word ended by two tabs, the second is left to
    // the next reader.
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

namespace {

const char* fault_message(tbt_fault_kind kind) {
    switch (kind) {
    case tbt_unmatched_close:
        return "')' with no open parenthesis";
    case tbt_open_before_label:
        return "'(' before the first label";
    case tbt_label_outside:
        return "second label outside every parenthesis";
    case tbt_too_deep:
        return "more than 50 parentheses open";
    case tbt_nul_byte:
        return "NUL byte (\\x00)";
    case tbt_ok:
        break;
    }
    return "no fault";
}

} // namespace

std::string refusal(const tbt_fault& fault, const char* str, int size) {
    std::string text = std::string("malformed tree: ") + fault_message(fault.kind) + " at byte " +
                       std::to_string(fault.at);
    auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    // Needs a real fault, since position 0 would point before str. With position 2 in the bytes c4
    // e3, this starts at e3 and the loop below steps back to c4.
    const char* from = str + fault.at - 1;
    if (!high(*from))
        return text;
    // From the start of the character the byte is part of, as far as bytes alone can tell: the
    // run of bytes above 0x7f it stands in.
    while (from > str && high(from[-1]))
        --from;
    return text + " (" + shown_bytes(from, static_cast<std::size_t>(str + size - from)) +
           ": a label is one byte)";
}
