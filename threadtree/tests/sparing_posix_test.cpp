/*
 * Checks that reading one word through the buffer leaves the descriptor just past the white space
 * byte that ends it. Each input is tried as a file, where read-ahead is undone by seeking back,
 * and as a pipe, where reads are limited to one byte beforehand.
 */
#include "sparing.h"
#include "standard_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const struct {
    const char* why;
    int (*open_input)(const std::string& bytes);
} sources[] = {{"a file", file_holding}, {"a pipe", pipe_holding}};

// What is left on standard input for the next reader once a word and the white space after it
// were taken.
std::string left_after_a_word(int (*open_input)(const std::string&), const std::string& bytes) {
    standard_input_as input(open_input(bytes));
    stdin_buffer buffer;
    take_only_what_is_used(buffer);
    std::istream in(&buffer);
    std::string word;
    in >> word;
    // Takes one byte only: of "A(B)\n\nrest" the second newline stays for the next reader.
    in.get();
    // Must precede the raw read below, which starts at the descriptor's offset and sees nothing
    // still held in the buffer.
    give_back(buffer);
    std::string left;
    char part[1024];
    // Loops until end of input, since 6000 bytes outgrow one part.
    for (ssize_t n; (n = read(STDIN_FILENO, part, sizeof part)) > 0;)
        left.append(part, static_cast<std::size_t>(n));
    return word + "|" + left;
}

TEST(Sparing, TakingOnlyWhatIsUsedLeavesTheRestToTheNextReader) {
    const std::string utf8_mark = "\xef\xbb\xbf";
    const struct {
        std::string input;
        std::string left; // the word, "|", what the next reader gets
    } cases[] = {
        {"  A(B) rest\n", "A(B)|rest\n"},
        {"A(B)\n\nrest", "A(B)|\nrest"},
        {"A(B)", "A(B)|"},
        {utf8_mark + "A(B) rest", "A(B)|rest"},
        {std::string(6000, ' ') + "A " + std::string(6000, 'x'), "A|" + std::string(6000, 'x')},
    };
    for (const auto& from : sources) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(from.why) + ": " + c.left.substr(0, 20));
            EXPECT_EQ(left_after_a_word(from.open_input, c.input), c.left);
        }
    }
}

} // namespace
