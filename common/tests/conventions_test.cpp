#include "bounded.h"
#include "numread.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

void answer_twice(std::ostream& out, int n) {
    out << n << ' ' << n << '\n';
}

// The loop answers each number once and stops at the end of the input: one that went on after a
// failed read would answer the last number again and again, and the ceiling ends it.
TEST(ConventionsAnswerNumbers, AnswersEachNumberOnceThenEndsWithTheInput) {
    const struct {
        const char* input;
        const char* answers;
        int status;
    } cases[] = {
        {"1 2\n3", "1 1\n2 2\n3 3\n", 0},
        {"", "", 0},
        {" \n\t", "", 0},
        {"4 x 5", "4 4\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        int status = -1;
        bounded_output out = write_bounded(
            1000, [&](std::ostream& o) { status = answer_numbers<int>(in, o, answer_twice); });
        ASSERT_FALSE(out.exceeded) << "the loop went on after the input ended";
        EXPECT_EQ(out.text, c.answers);
        EXPECT_EQ(status, c.status);
    }
}

} // namespace
