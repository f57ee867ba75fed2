#include "checks.h"
#include "hostile.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct run_case {
    const char* input;
    const char* pretest; // what series-pretest writes
    const char* posttest;
};

const run_case answer_cases[] = {
    {"1\n", "1.6321206\n12", "1.6321206\n"},
    {"-1\n", "-0.71828183\n12", "-0.71828183\n"},
    {"10\n", "1.9999546\n41", "1.9999546\n"},
    {"0\n", "1\n1", "1\n"},
    {"1e-9\n", "1\n1", "1\n"},
    {"-1e-9\n", "1\n1", "1\n"},
    {"-1e-8\n", "1\n1", "0.99999999\n"},
    {"-20\n", "-4.8516519e+008\n69", "-4.8516519e+008\n"},
    {"20\n", "2\n69", "2\n"},
    {"-0.6931\n", "9.4366415e-005\n10", "9.4366415e-005\n"},
    {"2 -2", "1.8646647\n16-5.3890561\n16", "1.8646647\n-5.3890561\n"},
    // Each answer follows the last with nothing between: the user's typing supplies the line
    // end on a console. Any white space separates the numbers, and the last needs none after it.
    {"  1\t-1\n\n10", "1.6321206\n12-0.71828183\n121.9999546\n41",
     "1.6321206\n-0.71828183\n1.9999546\n"},
    {"+1 .5 5e-1 1.", "1.6321206\n121.3934693\n91.3934693\n91.6321206\n12",
     "1.6321206\n1.3934693\n1.3934693\n1.6321206\n"},
    // Below the smallest double: the stream takes it as a zero.
    {"1e-400 -1e-400", "1\n11\n1", "1\n1\n"},
    // A sign starts the next number.
    {"2+3", "1.8646647\n161.9502129\n19", "1.8646647\n1.9502129\n"},
    {"3-1 2.5", "1.9502129\n19-0.71828183\n121.917915\n18", "1.9502129\n-0.71828183\n1.917915\n"},
    {"", "", ""},
    {" \n\t\n", "", ""},
    // Editors on the target system start a text with a UTF-8 byte-order mark.
    {"\xef\xbb\xbf-1\n", "-0.71828183\n12", "-0.71828183\n"},
    {"\xef\xbb\xbf\r\n10\r\n", "1.9999546\n41", "1.9999546\n"},
    {"\xef\xbb\xbf", "", ""},
};

TEST(SeriesEndToEnd, AnswersEveryNumberUntilTheInputEnds) {
    for (const run_case& c : answer_cases) {
        SCOPED_TRACE(std::string("input: ") + c.input);
        run_result pre = run_program("series-pretest", c.input);
        expect_output(pre, c.pretest);
        EXPECT_EQ(pre.err, "");
        run_result post = run_program("series-posttest", c.input);
        expect_output(post, c.posttest);
        EXPECT_EQ(post.err, "");
    }
}

struct bad_case {
    const char* input;
    const char* pretest;
    const char* posttest;
    const char* word;
};

// A read takes the number a word starts with, as the stream reads a double, and the rest of the
// word is the next read. The answers before what was refused stay, nothing after it is computed.
const bad_case bad_cases[] = {
    {"abc\n", "", "", "abc"},
    {"1 abc 2\n", "1.6321206\n12", "1.6321206\n", "abc"},
    {"12abc\n", "1.9999939\n46", "1.9999939\n", "abc"},
    {"1,5\n", "1.6321206\n12", "1.6321206\n", ",5"},
    {"0x10\n", "1\n1", "1\n", "x10"},
    {"1.5e1q\n", "1.9999997\n55", "1.9999997\n", "q"},
    {"inf\n", "", "", "inf"},
    {"nan\n", "", "", "nan"},
    {"10 - 1\n", "1.9999546\n41", "1.9999546\n", "-"},
    {"-1 1e-9 --1\n", "-0.71828183\n121\n1", "-0.71828183\n1\n", "--1"},
    // A byte-order mark is one only at the very start, and only whole.
    {"1 \xef\xbb\xbf-1\n", "1.6321206\n12", "1.6321206\n", "\\xef\\xbb\\xbf-1"},
    {"\xef\xbb-1\n", "", "", "\\xef\\xbb-1"},
};

TEST(SeriesEndToEnd, StopsAtTheFirstWordThatIsNotANumber) {
    for (const bad_case& c : bad_cases) {
        SCOPED_TRACE(std::string("input: ") + c.input);
        expect_error(run_program("series-pretest", c.input), c.pretest,
                     std::string("series-pretest: not a number: ") + c.word);
        expect_error(run_program("series-posttest", c.input), c.posttest,
                     std::string("series-posttest: not a number: ") + c.word);
    }
}

// A number read whole that a double cannot hold is named for what it is, and only the number is
// shown: the rest of its word would have been the next read. One that rounds to zero, such as
// 1e-400, is a zero (see above); the greatest double is a number.
const bad_case range_cases[] = {
    {"1e400\n", "", "", "1e400"},
    {"-1e400 1\n", "", "", "-1e400"},
    {"+1e400\n", "", "", "+1e400"},
    {"1 1.8e308\n", "1.6321206\n12", "1.6321206\n", "1.8e308"},
    {"1e99999999999999999999\n", "", "", "1e99999999999999999999"},
    {"0001e400x\n", "", "", "0001e400"},
    {"-1e-400 1e309\n", "1\n1", "1\n", "1e309"},
};

TEST(SeriesEndToEnd, StopsAtTheFirstNumberBeyondADouble) {
    for (const bad_case& c : range_cases) {
        SCOPED_TRACE(std::string("input: ") + c.input);
        expect_error(run_program("series-pretest", c.input), c.pretest,
                     std::string("series-pretest: number out of range: ") + c.word);
        expect_error(run_program("series-posttest", c.input), c.posttest,
                     std::string("series-posttest: number out of range: ") + c.word);
    }
}

// The rows every program that reads numbers meets, and the series' own: the longest number and
// one longer, a long run of line ends, and the allocation inside a number's read.
TEST(SeriesEndToEnd, AnswersAHostileUserAndStaysBounded) {
    const std::vector<std::string> threes = {"1.9502129\n19", "1.9502129\n"};
    const std::vector<std::string> one_two = {"1.6321206\n121.8646647\n16",
                                              "1.6321206\n1.8646647\n"};
    std::vector<hostile_case> cases = shared_hostile_cases(threes);
    cases.push_back({"a number too long to be one",
                     with_input("3 " + std::string(2000, '0') + "1\n"), threes,
                     "not a number: 0000000000000000000000000000000000000000...", ""});
    cases.push_back({"the longest number, then another",
                     with_input(std::string(1023, '0') + "1 2\n"), one_two, nullptr, ""});
    cases.push_back({"a long run of white space before a number",
                     with_input(std::string(hostile_huge, '\n') + "3\n", capped(hostile_cap)),
                     threes, nullptr, ""});
    // The third allocation, after standard output's buffer and the first number's, is the
    // second number's, inside the stream that reads it.
    cases.push_back({"an allocation fails in the read of a number",
                     failing_allocation(3, with_input("3 1\n")), threes, "memory exhausted", ""});
    expect_hostile_answers({"series-pretest", "series-posttest"}, cases);
}

TEST(SeriesEndToEnd, EndsAtOnceForATermBeyondTheDoubleRange) {
    run_options o;
    o.input = "1e300\n";
    o.timeout_seconds = 10;
    expect_output(run_program("series-pretest", o), "1e+300\n2");
    expect_output(run_program("series-posttest", o), "1e+300\n");
}

// Where the sum stands when a term overflows depends on the width in which the product is
// formed; on the build host each is a double.
const run_case huge_cases[] = {
    {"800\n", "1.6075655e+305\n448", "1.6075655e+305\n"},
    {"-800\n", "-5.6604333e+305\n448", "-5.6604333e+305\n"},
    {"-750\n", "-9.6560588e+305\n513", "-9.6560588e+305\n"},
};

bool all_digits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A value as the programs write it: digits with at most one point, perhaps an exponent of a
// sign and three digits; or an infinity.
bool is_figure(std::string s) {
    if (!s.empty() && s[0] == '-')
        s.erase(0, 1);
    if (s == "inf")
        return true;
    std::size_t mark = s.find('e');
    std::string mantissa = s.substr(0, mark);
    if (mantissa.empty() || mantissa[0] == '.' || std::count(s.begin(), s.end(), '.') > 1 ||
        mantissa.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    if (mark == std::string::npos)
        return true;
    std::string exponent = s.substr(mark + 1);
    return exponent.size() == 4 && (exponent[0] == '+' || exponent[0] == '-') &&
           all_digits(exponent.substr(1));
}

// One answer: a figure and a line end, then for the pre-test form the counter.
bool is_answer(const std::string& out, bool with_counter) {
    const std::string end = on_platform("\n");
    std::size_t at = out.find(end);
    if (at == std::string::npos || !is_figure(out.substr(0, at)))
        return false;
    std::string counter = out.substr(at + end.size());
    return with_counter ? all_digits(counter) : counter.empty();
}

TEST(SeriesEndToEnd, EndsAtOnceForLargeNumbers) {
    for (const run_case& c : huge_cases) {
        SCOPED_TRACE(std::string("input: ") + c.input);
        run_options o;
        o.input = c.input;
        o.timeout_seconds = 10;
        run_result pre = run_program("series-pretest", o);
        run_result post = run_program("series-posttest", o);
        if (native_run()) {
            expect_output(pre, c.pretest);
            expect_output(post, c.posttest);
            continue;
        }
        // Elsewhere the digits may differ, but the run still ends with one answer.
        EXPECT_FALSE(pre.timed_out || post.timed_out);
        EXPECT_EQ(pre.exit_code, 0);
        EXPECT_EQ(post.exit_code, 0);
        EXPECT_TRUE(is_answer(pre.out, true)) << pre.out;
        EXPECT_TRUE(is_answer(post.out, false)) << post.out;
    }
}

TEST(SeriesShapeCheck, RejectsMalformedText) {
    EXPECT_TRUE(is_answer(on_platform("-1.6075655e+305\n448"), true));
    EXPECT_TRUE(is_answer(on_platform("-inf\n"), false));
    for (const char* bad : {"1e+30\n4", "1.2.3\n4", "1e+305\n", "1e+305 4", "\n4", "x\n4"})
        EXPECT_FALSE(is_answer(on_platform(bad), true)) << bad;
}

// Each answer is flushed as it is written, so the failure shows at once; the status reports it
// when the input ends.
TEST(SeriesEndToEnd, AFullDiskIsAnErrorNotSuccess) {
    if (!native_run())
        GTEST_SKIP();
    run_options o;
    o.input = "1\n10\n";
    for (const char* program : {"series-pretest", "series-posttest"}) {
        SCOPED_TRACE(program);
        expect_write_error(program, o);
    }
}

} // namespace
