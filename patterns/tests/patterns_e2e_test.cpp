#include "checks.h"
#include "hostile.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

std::string marks(std::size_t count) {
    return std::string(count, '#');
}

// The pyramids of one, two and three rows: the apex in column 59, each row one column further
// left and two marks wider.
const std::string pyramid1 = blanks(58) + "#\n";
const std::string pyramid2 = blanks(58) + "#\n" + blanks(57) + "###\n";
const std::string pyramid3 = blanks(58) + "#\n" + blanks(57) + "###\n" + blanks(56) + "#####\n";

// The first rows of larger ones, before they lose their left slope.
std::string pyramid(std::size_t rows) {
    std::string figure;
    for (std::size_t i = 1; i <= rows; ++i)
        figure += blanks(59 - i) + marks(2 * i - 1) + "\n";
    return figure;
}

struct runcase {
    const char* why;
    const char* program;
    std::string input;
    std::string out;
    const char* err; // the one line on standard error, or null for none
    int code;
};

void check(const runcase& c) {
    SCOPED_TRACE(std::string(c.program) + ": " + c.why);
    run_result r = run_program(c.program, c.input);
    if (c.err != nullptr) {
        expect_error(r, c.out, c.err, c.code);
    } else {
        expect_output(r, c.out, c.code);
        EXPECT_EQ(r.err, "");
    }
}

const runcase figures[] = {
    {"one row", "hashpyramid", "1\n", pyramid1, nullptr, 0},
    {"three rows", "hashpyramid", "3\n", pyramid3, nullptr, 0},
    {"two counts on one line", "hashpyramid", "2 1\n", pyramid2 + pyramid1, nullptr, 0},
    {"counts on separate lines", "hashpyramid", "1\n\n  3\n", pyramid1 + pyramid3, nullptr, 0},
    {"zero and negative counts", "hashpyramid", "0\n-4\n1\n-2147483648\n", pyramid1, nullptr, 0},
    {"no newline after the last count", "hashpyramid", "1", pyramid1, nullptr, 0},
    {"leading zero and sign", "hashpyramid", "+01\n", pyramid1, nullptr, 0},
    {"empty input", "hashpyramid", "", "", nullptr, 0},
    {"only white space", "hashpyramid", " \n\t\n", "", nullptr, 0},
    {"three rows", "hashsteps", "3\n", " # # # \n  # # \n   # \n", nullptr, 0},
    {"one row", "hashsteps", "1\n", " # \n", nullptr, 0},
    {"two counts on one line", "hashsteps", "2 1\n", " # # \n  # \n # \n", nullptr, 0},
    {"zero and negative counts", "hashsteps", "-1\n0\n1\n", " # \n", nullptr, 0},
    {"empty input", "hashsteps", "", "", nullptr, 0},
    // Editors on the target system start a text with a UTF-8 byte-order mark.
    {"a byte-order mark before the count", "hashpyramid", "\xef\xbb\xbf+1\n", pyramid1, nullptr, 0},
    {"a byte-order mark, then a line end", "hashsteps", "\xef\xbb\xbf\r\n1\r\n", " # \n", nullptr,
     0},
    {"only a byte-order mark", "hashsteps", "\xef\xbb\xbf", "", nullptr, 0},
};

TEST(PatternsEndToEnd, WritesFigureOfEachCount) {
    for (const runcase& c : figures)
        check(c);
}

// A read takes the number a word starts with, as the stream reads an int, and the rest of the
// word is the next read: "1.5" is 1, then ".5", which is not a number. What was refused ends the
// program; the figures before it stay, none comes after it.
const runcase badwords[] = {
    {"letters after a figure", "hashpyramid", "1 abc 2\n", pyramid1,
     "hashpyramid: not a number: abc", 1},
    {"a fraction", "hashpyramid", "1.5 2\n", pyramid1, "hashpyramid: not a number: .5", 1},
    {"digits then letters", "hashpyramid", "1\n12abc\n", pyramid1 + pyramid(12),
     "hashpyramid: not a number: abc", 1},
    {"numbers run together", "hashpyramid", "3-1 2.5\n", pyramid3 + pyramid2,
     "hashpyramid: not a number: .5", 1},
    {"a sign that starts the next number", "hashsteps", "2+1\n", " # # \n  # \n # \n", nullptr, 0},
    {"a point after the digits", "hashsteps", "1.\n", " # \n", "hashsteps: not a number: .", 1},
    {"a hexadecimal prefix", "hashsteps", "0x1\n", "", "hashsteps: not a number: x1", 1},
    {"two signs", "hashsteps", "--1\n", "", "hashsteps: not a number: --1", 1},
    {"bytes that are not printable", "hashsteps", "1\x01\xff\n", " # \n",
     "hashsteps: not a number: \\x01\\xff", 1},
    {"a word too long to be a number", "hashsteps", "1 " + std::string(2000, '0') + "1\n", " # \n",
     "hashsteps: not a number: 0000000000000000000000000000000000000000...", 1},
    {"letters after a figure", "hashsteps", "1 x 1\n", " # \n", "hashsteps: not a number: x", 1},
    {"a lone sign", "hashsteps", "2 +\n", " # # \n  # \n", "hashsteps: not a number: +", 1},
    // A byte-order mark is one only at the very start, and only whole.
    {"a byte-order mark after a count", "hashsteps", "1 \xef\xbb\xbf+1\n", " # \n",
     "hashsteps: not a number: \\xef\\xbb\\xbf+1", 1},
    {"the start of a byte-order mark", "hashpyramid", "\xef+1\n", "",
     "hashpyramid: not a number: \\xef+1", 1},
};

TEST(PatternsEndToEnd, EndsAtWordThatIsNotInt) {
    for (const runcase& c : badwords)
        check(c);
}

// A count read whole that an int cannot hold is named for what it is, and only the count is
// shown: the rest of its word would have been the next read. The figures before it stay.
const struct {
    const char* why;
    const char* input;
    const char* count;
    std::string pyramid; // what hashpyramid writes before the message
    std::string steps;   // what hashsteps writes
} range_cases[] = {
    {"one above the int range", "2147483648\n", "2147483648", "", ""},
    {"one below the int range", "-2147483649\n", "-2147483649", "", ""},
    {"a sign before it", "+2147483648\n", "+2147483648", "", ""},
    {"far above the int range", "99999999999\n", "99999999999", "", ""},
    {"beyond any integer type", "99999999999999999999999999\n", "99999999999999999999999999", "",
     ""},
    {"leading zeros", "0000000002147483648\n", "0000000002147483648", "", ""},
    {"leading zeros and a sign", "-0000099999999999\n", "-0000099999999999", "", ""},
    {"after a figure, letters after it", "1 99999999999abc\n", "99999999999", pyramid1, " # \n"},
};

TEST(PatternsEndToEnd, EndsAtACountBeyondAnInt) {
    for (const auto& c : range_cases) {
        for (const char* program : {"hashpyramid", "hashsteps"}) {
            SCOPED_TRACE(std::string(program) + ": " + c.why);
            bool pyramid = std::string(program) == "hashpyramid";
            expect_error(run_program(program, c.input), pyramid ? c.pyramid : c.steps,
                         std::string(program) + ": number out of range: " + c.count);
        }
    }
}

const std::string steps3 = " # # # \n  # # \n   # \n";

// The rows every program that reads numbers meets, and the figures' own: a long run of blanks,
// the largest count, and the allocation of a figure's runs.
TEST(PatternsEndToEnd, AnswersAHostileUserAndStaysBounded) {
    const std::vector<std::string> threes = {pyramid3, steps3};
    const std::vector<std::string> first_five = {blanks(5), " # # "};
    const std::vector<std::string> nothing = {"", ""};
    std::vector<hostile_case> cases = shared_hostile_cases(threes);
    cases.push_back({"a long run of white space before a count",
                     with_input(std::string(hostile_huge, ' ') + "\n3\n", capped(hostile_cap)),
                     threes, nullptr, ""});
    // Billions of rows: only noticing the failed output ends the figure in time.
    cases.push_back({"the largest count, output closed early, SIGPIPE ignored",
                     output_closed_after(5, with_input("2147483647\n")), first_five,
                     "write error on standard output: ", "Broken pipe", 5});
    // The third allocation, after standard output's buffer and the figure's marks, is its
    // blanks: a figure takes all it needs before its first row, and nothing after.
    cases.push_back({"an allocation fails as the first figure begins",
                     failing_allocation(3, with_input("3 2\n")), nothing, "memory exhausted", ""});
    expect_hostile_answers({"hashpyramid", "hashsteps"}, cases);
}

// From row 59 on, the field of 60 - i places is no wider than the mark: the rows start in column
// 1 and the figure loses its left slope.
TEST(PatternsEndToEnd, PyramidLosesLeftSlopeFromRow59) {
    run_result r = run_program("hashpyramid", "61\n");
    std::string tail = blanks(2) + marks(113) + "\n" + blanks(1) + marks(115) + "\n" + marks(117) +
                       "\n" + marks(119) + "\n" + marks(121) + "\n";
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.out.size(), on_platform(tail).size());
    EXPECT_EQ(r.out.substr(r.out.size() - on_platform(tail).size()), on_platform(tail));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 61);
    EXPECT_EQ(r.out.substr(0, on_platform(pyramid3).size()), on_platform(pyramid3));
}

// The largest int is a count like any other: its figure starts at once (and would go on for
// longer than anyone waits, so the test stops it). Its rows, the first of hashsteps' alone 4 GiB,
// go out through a buffer of bounded size.
TEST(PatternsEndToEnd, LargestCountStartsFigure) {
    if (!native_run())
        GTEST_SKIP();
    struct {
        const char* program;
        std::string start;
    } cases[] = {
        {"hashpyramid", pyramid3},
        {"hashsteps", " # # # "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        run_options o = capped(hostile_cap);
        o.input = "2147483647\n";
        o.stop_after = 4096;
        o.timeout_seconds = 20;
        run_result r = run_program(c.program, o);
        EXPECT_TRUE(r.stopped);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out.substr(0, on_platform(c.start).size()), on_platform(c.start));
        EXPECT_EQ(r.err, "");
    }
}

TEST(PatternsEndToEnd, AFullDiskIsAnErrorNotSuccess) {
    if (!native_run())
        GTEST_SKIP();
    run_options o;
    o.input = "3 4\n";
    for (const char* program : {"hashpyramid", "hashsteps"}) {
        SCOPED_TRACE(program);
        expect_write_error(program, o);
    }
}

} // namespace
