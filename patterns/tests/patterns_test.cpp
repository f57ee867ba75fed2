#include "figures.h"

#include "bounded.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>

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

} // namespace
