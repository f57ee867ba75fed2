#include "numread.h"
#include "numsource.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

namespace {

// Every read of `input` as a T until one gives no number, at most `bound` of them: the numbers
// as the classic locale writes them with 17 digits, one blank after each, then how reading
// ended ("end", "bad WORD", "range WORD" or "error").
template <typename T> std::string read_all(std::istream& in, int bound = 100) {
    std::ostringstream seen;
    seen.imbue(std::locale::classic());
    seen.precision(17);
    number_source source(in);
    read_failure failure;
    for (int i = 0; i < bound; ++i) {
        T value{};
        switch (read_number(source, value, failure)) {
        case read_ok:
            seen << value << ' ';
            continue;
        case read_end:
            return seen.str() + "end";
        case read_bad:
            return seen.str() + "bad " + shown_word(failure.word);
        case read_range:
            return seen.str() + "range " + shown_word(failure.word);
        case read_error:
            return seen.str() + "error";
        }
    }
    return seen.str() + "more than " + std::to_string(bound) + " reads";
}

template <typename T> std::string read_all(const std::string& input) {
    std::istringstream in(input);
    return read_all<T>(in);
}

struct read_case {
    std::string input;
    const char* read; // what read_all gives
};

const read_case int_cases[] = {
    {"1 2\n3", "1 2 3 end"},
    {"", "end"},
    {" \t\n\v\f\r", "end"},
    {"+5 -0 007 2147483647 -2147483648", "5 0 7 2147483647 -2147483648 end"},
    // The rest of a word is the next read.
    {"12abc", "12 bad abc"},
    {"3-1 2.5", "3 -1 2 bad .5"},
    {"2+3", "2 3 end"},
    {"5.", "5 bad ."},
    {"1e5", "1 bad e5"},
    {"0x10", "0 bad x10"},
    // What the stream refuses, and the whole word it stopped in.
    {"abc 1", "bad abc"},
    {".5", "bad .5"},
    {"-", "bad -"},
    {"+ 1", "bad +"},
    {"--1", "bad --1"},
    {std::string(1, '\0'), "bad \\x00"},
    // A number read whole that an int cannot hold, and only the number: the rest of its word
    // would have been the next read.
    {"2147483648", "range 2147483648"},
    {"-2147483649", "range -2147483649"},
    {"+2147483648", "range +2147483648"},
    {"99999999999 1", "range 99999999999"},
    {"0000000002147483648", "range 0000000002147483648"},
    {"-0000099999999999", "range -0000099999999999"},
    {"99999999999999999999999999", "range 99999999999999999999999999"},
    {"99999999999abc", "range 99999999999"},
    {"9223372036854775808", "range 9223372036854775808"},
    {std::string(1000, '9'), "range 9999999999999999999999999999999999999999..."},
    // Leading zeros are the stream's to take, as long as the number ends within the bound.
    {std::string(number_bytes_max - 1, '0') + "1 2", "1 2 end"},
    {std::string(number_bytes_max, '0') + " 2", "0 2 end"},
    {std::string(number_bytes_max, '0') + "1 2", "bad 0000000000000000000000000000000000000000..."},
    {std::string(number_bytes_max, '0') + "x", "bad 0000000000000000000000000000000000000000..."},
};

TEST(NumreadInt, ReadsAsTheStreamDoesAndGoesOnWhereItStopped) {
    for (const read_case& c : int_cases)
        EXPECT_EQ(read_all<int>(c.input), c.read) << c.input.substr(0, 40);
}

const read_case double_cases[] = {
    {"1 -2.5\n1e3", "1 -2.5 1000 end"},
    {"+5 .5 5. 05 -.5e-1", "5 0.5 5 5 -0.050000000000000003 end"},
    // Below the smallest double: the stream takes it as a zero, or as the nearest denormal.
    {"1e-400 -1e-400 1e-320", "0 -0 9.9998886718268301e-321 end"},
    {"1.5e1q", "15 bad q"},
    {"12abc", "12 bad abc"},
    {"0x10", "0 bad x10"},
    {"1,5", "1 bad ,5"},
    {"1e5x", "100000 bad x"},
    {"inf", "bad inf"},
    {"-inf", "bad -inf"},
    {"nan", "bad nan"},
    // A number read whole that a double cannot hold, and only the number.
    {"1e400", "range 1e400"},
    {"-1e400 1", "range -1e400"},
    {"+1.8e308", "range +1.8e308"},
    {"1e99999999999999999999", "range 1e99999999999999999999"},
    {"0001e400x", "range 0001e400"},
    {"1" + std::string(400, '0'), "range 1000000000000000000000000000000000000000..."},
    // The greatest and least doubles themselves are numbers.
    {"1.7976931348623157e308 -1.7976931348623157e308",
     "1.7976931348623157e+308 -1.7976931348623157e+308 end"},
    {"1e", "bad 1e"},
    {"1e+ 2", "bad 1e+"},
    {"--1", "bad --1"},
    // Read whole within the bound, and beyond a double; one byte more and it was not read whole.
    {std::string(number_bytes_max, '1'), "range 1111111111111111111111111111111111111111..."},
    {std::string(number_bytes_max + 1, '1'), "bad 1111111111111111111111111111111111111111..."},
    // Each read starts afresh: its own bound, its own word, a stream with nothing left over.
    {std::string(number_bytes_max - 1, '0') + "1 2", "1 2 end"},
    {std::string(number_bytes_max, '0') + " 2", "0 2 end"},
    {"1 22 333abc", "1 22 333 bad abc"},
};

TEST(NumreadDouble, ReadsAsTheStreamDoesAndGoesOnWhereItStopped) {
    for (const read_case& c : double_cases)
        EXPECT_EQ(read_all<double>(c.input), c.read) << c.input.substr(0, 40);
}

// Serves `fill` without end after `lead`, and counts what it served: a read that held on to an
// endless word would show here, and `limit` makes sure it fails instead of hanging.
class endless_source : public std::streambuf {
  public:
    endless_source(std::string lead, char fill, std::size_t limit)
        : lead_(std::move(lead)), fill_(fill), limit_(limit) {}

    std::size_t served() const {
        return served_;
    }

  protected:
    int_type underflow() override {
        if (served_ >= limit_)
            return traits_type::eof();
        std::size_t n = 0;
        for (; n < sizeof chunk_ && served_ + n < limit_; ++n) {
            std::size_t at = served_ + n;
            chunk_[n] = at < lead_.size() ? lead_[at] : fill_;
        }
        served_ += n;
        setg(chunk_, chunk_, chunk_ + n);
        return traits_type::to_int_type(chunk_[0]);
    }

  private:
    std::string lead_;
    char fill_;
    std::size_t limit_;
    std::size_t served_ = 0;
    char chunk_[256];
};

struct endless_case {
    const char* lead;
    char fill;
    const char* read;
};

const endless_case endless_cases[] = {
    {"4 ", '1', "4 bad 1111111111111111111111111111111111111111..."},
    {"4 ", '0', "4 bad 0000000000000000000000000000000000000000..."},
    {"4 1.", '5', "4 bad 1.55555555555555555555555555555555555555..."},
    {"", '\0', "bad \\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00..."},
};

TEST(NumreadEndlessWord, IsRefusedAfterABoundedRead) {
    for (const endless_case& c : endless_cases) {
        SCOPED_TRACE(c.lead);
        endless_source source(c.lead, c.fill, 1 << 20);
        std::istream in(&source);
        EXPECT_EQ(read_all<double>(in), c.read);
        EXPECT_LE(source.served(), number_bytes_max + 512) << "read on into the word";
    }
}

struct shown_case {
    std::string bytes;
    bool cut;
    const char* shown;
};

const shown_case shown_cases[] = {
    {"abc", false, "abc"},
    {"abc", true, "abc..."},
    {std::string("\0\x7f\x80\xff\t", 5), false, "\\x00\\x7f\\x80\\xff\\x09"},
    {" ~", false, " ~"},
    // A backslash of the word must not pass for the start of an escape.
    {"\\x41", false, "\\\\x41"},
    // At most 40 characters are shown, an escape not cut in two.
    {"1234567890123456789012345678901234567890", false, "1234567890123456789012345678901234567890"},
    {"1234567890123456789012345678901234567890", true,
     "1234567890123456789012345678901234567890..."},
    {"12345678901234567890123456789012345678\x01", false,
     "12345678901234567890123456789012345678..."},
    {"1234567890123456789012345678901234567\x01", false,
     "1234567890123456789012345678901234567..."},
    {"123456789012345678901234567890123456\x01", false,
     "123456789012345678901234567890123456\\x01"},
};

TEST(NumreadShownWord, EscapesWhatIsNotPrintableAndMarksACut) {
    for (const shown_case& c : shown_cases) {
        message_word word;
        word.size = c.bytes.copy(word.bytes, sizeof word.bytes);
        word.cut = c.cut;
        EXPECT_EQ(shown_word(word), c.shown);
    }
}

// Takes `room` bytes, then fails every write, as a full disk or a closed pipe does.
class failing_sink : public std::streambuf {
  public:
    explicit failing_sink(std::size_t room) : room_(room) {}

  protected:
    int_type overflow(int_type c) override {
        if (room_ == 0)
            return traits_type::eof();
        --room_;
        return c;
    }

  private:
    std::size_t room_;
};

void put_number(std::ostream& out, int n) {
    out << n << '\n';
}

// With input that never ends, only the failed write can end the loop: without that check it
// would read until the source's limit and end as if the input had.
TEST(NumreadAnswerNumbers, EndsAtTheFirstAnswerThatDoesNotArrive) {
    std::string lead;
    for (int i = 0; i < 1000; ++i)
        lead += "7\n";
    endless_source source(lead, '\n', 1 << 20);
    std::istream in(&source);
    failing_sink sink(5);
    std::ostream out(&sink);
    testing::internal::CaptureStderr();
    int status = answer_numbers<int>(in, out, put_number);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    // Not standard output, whose writes keep their reason: none is known here.
    EXPECT_EQ(err, "program: write error on standard output: Input/output error\n");
    EXPECT_LT(source.served(), lead.size()) << "read on after the output failed";
}

} // namespace
