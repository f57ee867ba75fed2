#include "numread.h"

#include "program.h"

namespace {

using traits = std::char_traits<char>;

// The white space that ends a word is the classic locale's, the stream's own.
bool is_space(int c) {
    static const auto& classic = std::use_facet<std::ctype<char>>(std::locale::classic());
    return c != traits::eof() && classic.is(std::ctype_base::space, traits::to_char_type(c));
}

void add_to_word(message_word& word, char c) {
    if (word.size < word_shown_max)
        word.bytes[word.size++] = c;
    else
        word.cut = true;
}

} // namespace

bool number_window::start() {
    taken_ = 0;
    overran_ = false;
    word_ = {};
    int c = source_->sgetc();
    while (is_space(c))
        c = source_->snextc();
    return c != traits::eof();
}

number_window::int_type number_window::underflow() {
    int c = source_->sgetc();
    if (taken_ < number_bytes_max)
        return c;
    // The read would go on: if what follows ends the word, the number was no longer than allowed.
    if (c != traits::eof() && !is_space(c))
        overran_ = true;
    return traits::eof();
}

number_window::int_type number_window::uflow() {
    int c = underflow();
    if (c == traits::eof())
        return c;
    ++taken_;
    add_to_word(word_, traits::to_char_type(c));
    return source_->sbumpc();
}

message_word number_window::refused() {
    for (int c = source_->sgetc(); !word_.cut && c != traits::eof() && !is_space(c);
         c = source_->snextc())
        add_to_word(word_, traits::to_char_type(c));
    return word_;
}

std::string shown_word(const message_word& word) {
    return shown_bytes(word.bytes, word.size, word.cut);
}

int reading_ended(read_status status, const read_failure& failure) {
    if (status == read_error)
        return report_read_error(failure.error);
    if (status == read_range) {
        report_error("number out of range: " + shown_word(failure.word));
        return 1;
    }
    if (status != read_bad)
        return output_status();
    report_error("not a number: " + shown_word(failure.word));
    return 1;
}
