#pragma once

// Reading the numbers a user types. The stream's own extraction in the classic locale decides
// what is a number ("+5", ".5" and "1e-400" are, "inf" is not), and the rest of a word is the next
// read: "12abc" is 12, then "abc". A number read whole that a T cannot hold ("1e400", "2147483648"
// for an int) is out of range rather than not a number; one that rounds to zero is a zero. A number
// runs to at most 1024 bytes: a longer word is none, however far it goes on.

#include <istream>
#include <ostream>

// Has `answer` write to `out` its answer to every number read from `in`, until the input ends,
// fails or holds a word that is no T, and returns the exit status: output_status's at the end of
// the input; after a refused word or a failed read, its message ("not a number: WORD", "number
// out of range: WORD", "read error on standard input: REASON") and 1. The output is flushed
// before each read, so that it is on the screen while the program waits; an answer that does not
// arrive ends the program at once (output_failed). T is int or double, made in numread.cpp.
template <typename T>
int answer_numbers(std::istream& in, std::ostream& out, void (*answer)(std::ostream&, T));
