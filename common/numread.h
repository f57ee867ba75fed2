#pragma once

// Reading the numbers a user types, one whitespace-separated word at a time, for the programs
// that read again and again until the input ends.

#include <istream>
#include <locale>
#include <sstream>
#include <string>

enum read_status { read_ok, read_end, read_bad };

// Reads the next word and takes it as a T only if the whole word is one in decimal notation
// and in T's range ("12abc", "inf" and "1e400" for a double are not). `word` keeps what was
// read, for the message.
template <typename T> read_status read_number(std::istream& in, T& value, std::string& word) {
    if (!(in >> word))
        return read_end;
    std::istringstream parse(word);
    parse.imbue(std::locale::classic());
    T v{};
    char rest = 0;
    if (!(parse >> v) || parse.get(rest))
        return read_bad;
    value = v;
    return read_ok;
}

// The exit status for the way reading ended: at the end of the input, that of output_status
// (0 when everything written arrived); after a word that is not a number, the line
// "program: not a number: word" on standard error and 1.
int reading_ended(read_status status, const char* program, const std::string& word);
