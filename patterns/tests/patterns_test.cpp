#include "figures.h"

#include "bounded.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Once the output has failed, nothing written can reach anyone: the largest count must not keep
// the program turning through its rows. Without that guard these calls would run for ages (half
// a minute on a fast machine), so each must end within seconds.
TEST(PatternsFigure, StopsWritingIntoFailedStream) {
    for (figure_writer figure : {put_pyramid, put_steps}) {
        auto bad = std::make_shared<bool>(false);
        auto draw = [figure, bad] {
            std::ostream out(nullptr);
            figure(out, INT_MAX);
            *bad = out.bad();
        };
        ASSERT_TRUE(ends_within(5, draw)) << "the figure went on through its rows";
        EXPECT_TRUE(*bad);
    }
}

// Where the stream was flushed: the count of bytes written by then, at each flush.
class flush_record : public std::streambuf {
  public:
    std::string text;
    std::vector<std::size_t> flushed_at;
    bool fail_after_flush = false; // the first flush fails, and every write after it

  protected:
    int_type overflow(int_type c) override {
        if (failed())
            return traits_type::eof();
        text += traits_type::to_char_type(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (failed())
            return 0;
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override {
        flushed_at.push_back(text.size());
        return fail_after_flush ? -1 : 0;
    }

  private:
    [[nodiscard]] bool failed() const {
        return fail_after_flush && !flushed_at.empty();
    }
};

// Each line end flushes, as std::endl would, and nothing else does: a row is on its way to the
// reader as soon as it is whole.
TEST(PatternsFigure, FlushesAtEveryLineEndAndNowhereElse) {
    const struct {
        const char* why;
        figure_writer figure;
        int n;
        std::string text;
        std::vector<std::size_t> flushed_at;
    } cases[] = {
        {"pyramid",
         put_pyramid,
         3,
         std::string(58, ' ') + "#\n" + std::string(57, ' ') + "###\n" + std::string(56, ' ') +
             "#####\n",
         {60, 121, 183}},
        {"steps", put_steps, 3, " # # # \n  # # \n   # \n", {8, 15, 21}},
        {"no rows", put_steps, 0, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        flush_record record;
        std::ostream out(&record);
        c.figure(out, c.n);
        EXPECT_EQ(record.text, c.text);
        EXPECT_EQ(record.flushed_at, c.flushed_at);
    }
}

// The rows are written as slices of a buffer of 64 KiB, and a longer row as repeated slices: here
// hashsteps' first row, of just under, just at, just over and several times the buffer's size, the
// output failing at its line end so that the figure stops there.
TEST(PatternsFigure, WritesARowLongerThanItsBufferWhole) {
    for (int n : {32767, 32768, 32769, 100000}) {
        SCOPED_TRACE(n);
        flush_record record;
        record.fail_after_flush = true;
        std::ostream out(&record);
        put_steps(out, n);
        std::string row = " ";
        for (int j = 0; j < n; ++j)
            row += "# ";
        row += "\n";
        EXPECT_EQ(record.text.size(), row.size());
        EXPECT_TRUE(record.text == row) << "the row differs";
        EXPECT_EQ(record.flushed_at, std::vector<std::size_t>{row.size()});
    }
}

} // namespace
