#pragma once

// The parts of numread.h's loop, for numread.cpp and the tests of common/ alone: a read of one
// number, and what it says of a word it refused.

#include "program.h"

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

enum read_status { read_ok, read_end, read_bad, read_range, read_error };

// A read past this many bytes is refused, whatever the stream would make of them: that bounds what
// the stream holds for one number and how long it reads a word that never ends. Dozens of times
// what a double's 17 significant digits and an exponent take.
constexpr std::size_t number_bytes_max = 1024;
// The most characters of a refused word that its message shows.
constexpr std::size_t word_shown_max = shown_bytes_max;

// The word a message names: the start of one that a read refused, or a number that a read took
// whole and its type cannot hold.
struct message_word {
    char bytes[word_shown_max] = {};
    std::size_t size = 0;
    bool cut = false; // the word goes on past `bytes`
};

// Why a read gave no number: the refused word, or the system's error number of a failed read.
struct read_failure {
    message_word word;
    int error = 0;
};

// The source as one read sees it: its bytes from where the read starts, at most
// number_bytes_max of them. Taking a byte here takes it from the source; the byte the extraction
// stops at is only looked at, so it stays in the source for the next read.
class number_window : public std::streambuf {
  public:
    explicit number_window(std::streambuf* source) : source_(source) {}

    // Starts the next read where the white space in the source ends; false when the source ends
    // instead.
    bool start();
    // The read wanted more than number_bytes_max bytes.
    [[nodiscard]] bool overran() const {
        return overran_;
    }
    // The word the read stopped in, from where it started: the bytes taken, then those up to the
    // next white space, as many as the message shows.
    message_word refused();
    // The bytes the read took, as many as the message shows: the number it found.
    [[nodiscard]] message_word taken() const {
        return word_;
    }

  protected:
    int_type underflow() override;
    int_type uflow() override;

  private:
    std::streambuf* source_;
    std::size_t taken_ = 0;
    bool overran_ = false;
    message_word word_;
};

// What the reads from one input share. The stream that extracts the numbers is made once: making
// one, and looking up its locale's facets, costs more than the number it reads.
struct number_source {
    explicit number_source(std::istream& from);

    std::istream& in;
    number_window window;
    std::istream number{&window};
};

// Reads the next number as a T, an int or a double. On read_bad `failure.word` holds where the
// read stopped; on read_range the number that lies outside a T; on read_error `failure.error`
// holds the reason.
template <typename T>
read_status read_number(number_source& source, T& value, read_failure& failure);

// WORD as the message shows it, as shown_bytes shows what a user gave.
std::string shown_word(const message_word& word);
