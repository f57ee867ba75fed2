/*
 * Checks the stream buffers that carry a program's output, and the function that finds where GBK
 * text can be cut. An output_watch is run above a string buffer, or above one that refuses
 * everything, and must pass bytes down while tracking whether a line is open. A
 * console_line_buffer is run above to_console, which records each call, so the tests see how the
 * text was split as well as what it held. Those records and the failure switch are shared globals,
 * so each console test resets both before it writes.
 */
#include "stdoutbuf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What passes down through the watch arrives whole, and the watch knows whether the last byte
// that arrived ended a line.
TEST(OutputWatch, PassesEveryByteDownAndKnowsWhetherALineIsOpen) {
    // An empty write must leave the state as it was: closed after {""}, still open after {"abc",
    // ""}.
    const struct {
        std::vector<std::string> writes; // one a single byte is put as a character
        bool open;
    } cases[] = {
        {{}, false},           {{"abc"}, true},        {{"abc\n"}, false},
        {{"a\nb"}, true},      {{"abc", "\n"}, false}, {{"abc\n", "d"}, true},
        {{"\n", "\n"}, false}, {{""}, false},          {{"abc", ""}, true},
    };
    for (const auto& c : cases) {
        // Declared before the watch and the stream that point down to it, so that it is destroyed
        // after both.
        std::stringbuf beneath;
        output_watch watch(&beneath);
        std::ostream out(&watch);
        std::string all;
        for (const std::string& w : c.writes) {
            // put hands over one character through sputc, while << passes a whole string through
            // sputn, so the cases reach the watch by both routes.
            if (w.size() == 1)
                out.put(w[0]);
            else
                out << w;
            all += w;
        }
        out.flush();
        SCOPED_TRACE(::testing::PrintToString(all));
        EXPECT_TRUE(out.good());
        EXPECT_EQ(beneath.str(), all);
        EXPECT_EQ(watch.line_open(), c.open);
    }
}

// A buffer that takes nothing: the stream it stands under fails at once.
class refusing_buffer : public std::streambuf {
  protected:
    int_type overflow(int_type) override {
        return traits_type::eof();
    }
    std::streamsize xsputn(const char*, std::streamsize) override {
        return 0;
    }
    // A stream whose buffer returns -1 here goes bad on flush.
    int sync() override {
        return -1;
    }
};

TEST(OutputWatch, AWriteThatDoesNotArriveChangesNothingAndFailsTheStream) {
    refusing_buffer beneath;
    output_watch watch(&beneath);
    std::ostream out(&watch);
    out << "abc";
    EXPECT_FALSE(out.good());
    EXPECT_FALSE(watch.line_open());
    // Without this the failed stream would turn the next put away before it reached the watch, and
    // the check after it would prove nothing.
    out.clear();
    // The opposite start to the one above: "abc" would have opened a line, and now the line end
    // would close one, had either arrived.
    watch.set_line_open(true);
    out.put('\n');
    EXPECT_FALSE(out.good());
    EXPECT_TRUE(watch.line_open());
    out.clear();
    EXPECT_FALSE(out.flush());
}

TEST(WholeGbkCharacters, EndsWhereACharacterEnds) {
    // In "\xca\xe4\xc8" the first two bytes pair up and the third lacks its second byte, so 2 of
    // the 3 bytes are whole.
    const struct {
        std::string bytes;
        std::size_t whole;
    } cases[] = {
        {"", 0},
        {"abc\n", 4},
        {"\xca\xe4", 2},
        {"\xca", 0},
        {"a\xca", 1},
        {"\xca\xe4\xc8", 2},
        {"\xa3\xba\n", 3},
        // A lead byte takes whatever byte follows it.
        {"\xca\n", 2},
        {"\x81\x40\xfe", 2},
        // 0x80 and 0xff lead nothing.
        {"\x80\xff", 2},
        {"a\x80", 2},
        {"\xff", 1},
        {"\xfe\xff", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whole_gbk_characters(c.bytes.data(), c.bytes.size()), c.whole)
            << ::testing::PrintToString(c.bytes);
}

// The console: every call it was given, and whether the next call fails.
std::vector<std::string> console_calls;
bool console_fails = false;

bool to_console(const char* gbk, std::size_t size) {
    if (console_fails)
        return false;
    // Copies the bytes, so the record stays right when the caller reuses its buffer.
    console_calls.emplace_back(gbk, size);
    return true;
}

// Two-byte characters throughout and no line end, so only the flush can send it.
const std::string prompt =
    "\xca\xe4\xc8\xeb\xd2\xaa\xcf\xdf\xcb\xf7\xbb\xaf\xb5\xc4\xb6\xfe\xb2\xe6\xca\xf7\xa3\xba";

struct console_case {
    const char* why;
    void (*write)(std::ostream& out);
    std::vector<std::string> calls; // what the console is given, call by call
};

// In the half character case the first flush sends "a" and holds back \xca; \xe4 then completes
// it, and the line end sends all three bytes in one call.
const console_case console_cases[] = {
    {"rows ended by std::endl, one call each",
     [](std::ostream& out) { out << " # # " << std::endl
                                 << "  # " << std::endl; },
     {" # # \n", "  # \n"}},
    {"a line end alone does not wait for a flush",
     [](std::ostream& out) { out << "ab\ncd"; },
     {"ab\n"}},
    {"the start of a line, on the screen when the stream is flushed",
     [](std::ostream& out) { out << "ab\ncd" << std::flush; },
     {"ab\n", "cd"}},
    {"a prompt, whole", [](std::ostream& out) { out << prompt << std::flush; }, {prompt}},
    {"a line put byte by byte",
     [](std::ostream& out) {
         for (char c : std::string("1.6321206\n12"))
             out.put(c);
         out.flush();
     },
     {"1.6321206\n", "12"}},
    {"several lines in one write, in one call",
     [](std::ostream& out) { out << "Usage: x\nmore\n\nlast\n"; },
     {"Usage: x\nmore\n\nlast\n"}},
    {"half a character waits for its second byte",
     [](std::ostream& out) { out << "a\xca" << std::flush << "\xe4\n"; },
     {"a", "\xca\xe4\n"}},
    {"a flush with nothing pending calls nothing",
     [](std::ostream& out) { out << "a\n"
                                 << std::flush << std::flush; },
     {"a\n"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// console_case.
void PrintTo(const console_case& c, std::ostream* os) {
    *os << c.why;
}

class ConsoleLineBuffer : public ::testing::TestWithParam<console_case> {};

TEST_P(ConsoleLineBuffer, GivesTheConsoleALineAtATime) {
    console_calls.clear();
    console_fails = false;
    console_line_buffer lines(to_console);
    std::ostream out(&lines);
    GetParam().write(out);
    EXPECT_TRUE(out.good());
    EXPECT_EQ(console_calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Writes, ConsoleLineBuffer, ::testing::ValuesIn(console_cases));

// A line of any length holds a bounded buffer: it goes down in parts, each of whole characters.
TEST(ConsoleLineBufferParts, ALongLineGoesDownInPartsOfWholeCharacters) {
    const std::size_t max = console_line_buffer::line_bytes_max;
    // With max - 1 marks in front, the two-byte character has its first byte at position max, so a
    // cut at exactly max bytes would split it.
    const struct {
        const char* why;
        std::string line;
        std::size_t piece; // written in pieces of this size, as a figure writes a long row
    } cases[] = {
        {"Chinese characters, in one write",
         [] {
             std::string s;
             while (s.size() < 3 * max)
                 s += "\xca\xe4";
             return s + "\n";
         }(),
         0},
        {"a character across a part's end", std::string(max - 1, '#') + "\xca\xe4\n", 0},
        {"marks, in pieces", std::string(5 * max + 3, '#') + "\n", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        console_calls.clear();
        console_fails = false;
        console_line_buffer lines(to_console);
        std::ostream out(&lines);
        // A piece of 0 stands for the whole line in one write.
        std::size_t piece = c.piece != 0 ? c.piece : c.line.size();
        for (std::size_t at = 0; at < c.line.size(); at += piece)
            out << c.line.substr(at, piece);
        out.flush();
        std::string all;
        for (const std::string& call : console_calls) {
            EXPECT_LE(call.size(), max + 1000);
            // Equality means that the call ends on a character's end, so the next one starts on a
            // fresh character.
            EXPECT_EQ(whole_gbk_characters(call.data(), call.size()), call.size());
            all += call;
        }
        EXPECT_GT(console_calls.size(), 1u);
        EXPECT_EQ(all, c.line);
    }
}

TEST(ConsoleLineBufferParts, AConsoleThatFailsFailsTheStream) {
    console_calls.clear();
    console_fails = true;
    console_line_buffer lines(to_console);
    std::ostream out(&lines);
    out << "ab\ncd";
    EXPECT_TRUE(out.bad());
    // Neither what did not arrive nor what waited behind it is written later.
    console_fails = false;
    // The console works again and the stream is usable, so a kept "cd" would show up as "cdef\n".
    out.clear();
    out << "ef" << std::endl;
    EXPECT_EQ(console_calls, std::vector<std::string>{"ef\n"});
}

} // namespace
