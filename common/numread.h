#pragma once

// Reading the numbers a user types, one whitespace-separated word at a time, for the programs
// that answer every number until the input ends.

#include <istream>
#include <locale>
#include <ostream>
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
// (0 when everything written arrived); after a word that is not a number, the message
// "not a number: WORD" and 1.
int reading_ended(read_status status, const std::string& word);

// Has `answer` write to `out` its answer to every number read from `in`, until the input ends
// or holds a word that is not a T, and returns the exit status reading_ended gives. Whatever was
// written is flushed before each read, so it is on the screen while the program waits.
template <typename T>
int answer_numbers(std::istream& in, std::ostream& out, void (*answer)(std::ostream&, T)) {
    T value{};
    std::string word;
    for (;;) {
        out.flush();
        read_status status = read_number(in, value, word);
        if (status != read_ok)
            return reading_ended(status, word);
        answer(out, value);
    }
}
