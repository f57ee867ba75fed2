#include "msgline.h"
#include "outbuf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a file or a pipe was given, and how its next write fails: with this reason, or with none
// (-1); 0, it does not.
std::string written;
int write_fails_with = 0;

bool to_file(const char* bytes, std::size_t size) {
    if (write_fails_with > 0)
        errno = write_fails_with;
    if (write_fails_with != 0)
        return false;
    written.append(bytes, size);
    return true;
}

const std::string long_text = std::string(output_buffer::size_max + 1, '#') + "\n";

// What passes through the buffer arrives whole and in order, and the buffer tells whether the
// last byte that arrived ended a line.
TEST(OutputBuffer, PassesEveryByteDownAndKnowsWhetherALineIsOpen) {
    const struct {
        std::vector<std::string> writes; // one a single byte is put as a character
        bool open;
    } cases[] = {
        {{}, false},
        {{"abc"}, true},
        {{"abc\n"}, false},
        {{"a\nb"}, true},
        {{"abc", "\n"}, false},
        {{"abc\n", "d"}, true},
        {{"\n", "\n"}, false},
        {{""}, false},
        {{"abc", ""}, true},
        // A text longer than the buffer goes down on its own, after what the buffer held.
        {{"abc", long_text}, false},
        {{long_text, "d"}, true},
    };
    for (const auto& c : cases) {
        written.clear();
        write_fails_with = 0;
        note_shown('\n');
        output_buffer buffer(to_file, false);
        std::ostream out(&buffer);
        std::string all;
        for (const std::string& w : c.writes) {
            if (w.size() == 1)
                out.put(w[0]);
            else
                out << w;
            all += w;
        }
        out.flush();
        SCOPED_TRACE(::testing::PrintToString(all));
        EXPECT_TRUE(out.good());
        EXPECT_EQ(written, all);
        EXPECT_EQ(shown_line_open(), c.open);
        EXPECT_EQ(buffer.error(), 0);
    }
}

// The reason is the one the failed write gave, or an input/output error where it gave none. Once
// a write has failed none is made again, though the file would take it: the output is incomplete.
TEST(OutputBuffer, AWriteThatDoesNotArriveChangesNothingAndFailsTheStream) {
    const struct {
        int fails_with;
        int error;
    } cases[] = {{ENOSPC, ENOSPC}, {EPIPE, EPIPE}, {-1, EIO}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        written.clear();
        write_fails_with = c.fails_with;
        note_shown('\n');
        output_buffer buffer(to_file, false);
        std::ostream out(&buffer);
        out << "abc" << std::flush;
        EXPECT_FALSE(out.good());
        EXPECT_FALSE(shown_line_open());
        EXPECT_EQ(buffer.error(), c.error);
        out.clear();
        note_shown('x');
        out.put('\n').flush();
        EXPECT_FALSE(out.good());
        EXPECT_TRUE(shown_line_open());
        write_fails_with = 0;
        EXPECT_EQ(buffer.sputn("d", 1), 0);
        EXPECT_EQ(buffer.pubsync(), -1);
        EXPECT_EQ(written, "");
        EXPECT_EQ(buffer.error(), c.error);
    }
}

TEST(WholeGbkCharacters, EndsWhereACharacterEnds) {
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
    console_calls.emplace_back(gbk, size);
    return true;
}

const std::string prompt =
    "\xca\xe4\xc8\xeb\xd2\xaa\xcf\xdf\xcb\xf7\xbb\xaf\xb5\xc4\xb6\xfe\xb2\xe6\xca\xf7\xa3\xba";

struct console_case {
    const char* why;
    void (*write)(std::ostream& out);
    std::vector<std::string> calls; // what the console is given, call by call
};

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

void PrintTo(const console_case& c, std::ostream* os) {
    *os << c.why;
}

class ConsoleLineBuffer : public ::testing::TestWithParam<console_case> {};

TEST_P(ConsoleLineBuffer, GivesTheConsoleALineAtATime) {
    console_calls.clear();
    console_fails = false;
    output_buffer lines(to_console, true);
    std::ostream out(&lines);
    GetParam().write(out);
    EXPECT_TRUE(out.good());
    EXPECT_EQ(console_calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Writes, ConsoleLineBuffer, ::testing::ValuesIn(console_cases));

// A line of any length holds a bounded buffer: it goes down in parts, each of whole characters.
TEST(ConsoleLineBufferParts, ALongLineGoesDownInPartsOfWholeCharacters) {
    const std::size_t max = output_buffer::size_max;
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
        output_buffer lines(to_console, true);
        std::ostream out(&lines);
        std::size_t piece = c.piece != 0 ? c.piece : c.line.size();
        for (std::size_t at = 0; at < c.line.size(); at += piece)
            out << c.line.substr(at, piece);
        out.flush();
        std::string all;
        for (const std::string& call : console_calls) {
            EXPECT_LE(call.size(), max);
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
    output_buffer lines(to_console, true);
    std::ostream out(&lines);
    out << "ab\ncd";
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(lines.error(), EIO);
    // Neither what did not arrive, nor what waited behind it, nor anything after is written.
    console_fails = false;
    EXPECT_EQ(lines.sputn("ef\n", 3), 0);
    EXPECT_EQ(lines.pubsync(), -1);
    EXPECT_EQ(console_calls, std::vector<std::string>{});
}

} // namespace
