#include "numread.h"

#include "numsource.h"
#include "output.h"
#include "program.h"
#include "stdinbuf.h"

#include <limits>
#include <locale>

namespace {

using traits = std::char_traits<char>;

// The white space that ends a word is the classic locale's, the stream's own.
bool is_space(int c) {
    static const auto& classic = std::use_facet<std::ctype<char>>(std::locale::classic());
    // End of input is ruled out first: converted to a char, it would pass for a real byte.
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

number_source::number_source(std::istream& from) : in(from), window(from.rdbuf()) {
    number.imbue(std::locale::classic());
}

template <typename T>
read_status read_number(number_source& source, T& value, read_failure& failure) {
    number_window& window = source.window;
    if (!window.start()) {
        failure.error = input_error(source.in);
        return failure.error != 0 ? read_error : read_end;
    }
    std::istream& number = source.number;
    number.clear();
    T v{};
    number >> v;
    failure.error = input_error(source.in);
    if (failure.error != 0)
        return read_error;
    // The stream stores a T's greatest or least value for a number it read whole but cannot hold,
    // and zero for what is no number. A read cut short by the window was not read whole.
    bool beyond = v == std::numeric_limits<T>::max() || v == std::numeric_limits<T>::lowest();
    if (number.fail() && beyond && !window.overran()) {
        failure.word = window.taken();
        return read_range;
    }
    if (number.fail() || window.overran()) {
        failure.word = window.refused();
        return read_bad;
    }
    value = v;
    return read_ok;
}

template read_status read_number<int>(number_source&, int&, read_failure&);
template read_status read_number<double>(number_source&, double&, read_failure&);

std::string shown_word(const message_word& word) {
    return shown_bytes(word.bytes, word.size, word.cut);
}

namespace {

// The status answer_numbers returns for the way reading ended.
int reading_ended(read_status status, const read_failure& failure) {
    if (status == read_error)
        return report_read_error(failure.error);
    if (status == read_range) {
        report_error("number out of range: " + shown_word(failure.word));
        return 1;
    }
    // At the end of the input, success still depends on the output having arrived.
    if (status != read_bad)
        return output_status();
    report_error("not a number: " + shown_word(failure.word));
    return 1;
}

} // namespace

template <typename T>
int answer_numbers(std::istream& in, std::ostream& out, void (*answer)(std::ostream&, T)) {
    number_source source(in);
    T value{};
    read_failure failure;
    for (;;) {
        if (!out.flush())
            return output_failed();
        read_status status = read_number(source, value, failure);
        if (status != read_ok)
            return reading_ended(status, failure);
        answer(out, value);
    }
}

template int answer_numbers<int>(std::istream&, std::ostream&, void (*)(std::ostream&, int));
template int answer_numbers<double>(std::istream&, std::ostream&, void (*)(std::ostream&, double));
